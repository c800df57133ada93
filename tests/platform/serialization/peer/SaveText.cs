// The expected-value text of a save record (tests/data/nrbf/*.json), written the same way our
// savetool prints it, so the two can be compared byte for byte: UTF-8, "\n" line ends, two-space
// indent, fields in declaration order, floats as 9 significant digits.
using System;
using System.Globalization;
using System.Text;

public static class SaveText {
    public static string Of(object record) {
        var o = new StringBuilder();
        var data = record as GameSaveData;
        var time = record as GameSaveTimeData;
        if (data != null) Data(o, data);
        else if (time != null) o.Append("{\n  \"$type\": \"GameSaveTimeData\",\n  \"LastActive\": ").Append(Text(time.LastActive)).Append("\n}\n");
        else throw new ArgumentException("not a save record: " + (record == null ? "null" : record.GetType().FullName));
        return o.ToString();
    }

    static void Data(StringBuilder o, GameSaveData d) {
        o.Append("{\n  \"$type\": \"GameSaveData\",\n");
        Line(o, "MusicEnabled", Flag(d.MusicEnabled));
        Line(o, "SoundsEnabled", Flag(d.SoundsEnabled));
        Line(o, "HapticsEnabled", Flag(d.HapticsEnabled));
        Line(o, "LastTimeActive", Text(d.LastTimeActive));
        Line(o, "Coins", Number(d.Coins));
        Line(o, "CachedCoins", Number(d.CachedCoins));
        Line(o, "CurrentLevel", Number(d.CurrentLevel));
        Line(o, "LevelHealth", Number(d.LevelHealth));
        Line(o, "LevelDamage", Number(d.LevelDamage));
        Line(o, "LevelCritical", Number(d.LevelCritical));
        Line(o, "CollectedVaultKeys", Number(d.CollectedVaultKeys));
        Line(o, "NextVaultEnemyInterval", Number(d.NextVaultEnemyInterval));
        Line(o, "CurrentlyUnlockedFighterId", Number(d.CurrentlyUnlockedFighterId));
        Line(o, "CurrentFighter", Number(d.CurrentFighter));
        Line(o, "CurrentFighterVisual", Number(d.CurrentFighterVisual));
        Line(o, "NextToUnlockOutfitId", Number(d.NextToUnlockOutfitId));
        Line(o, "NextToUnlockOutfitFighterId", Number(d.NextToUnlockOutfitFighterId));
        Line(o, "OutfitProgress", Real(d.OutfitProgress));
        Line(o, "FighterUnlockProgress", Real(d.FighterUnlockProgress));
        Line(o, "RateUsClicked", Flag(d.RateUsClicked));
        o.Append("  \"Fighters\": ");
        if (d.Fighters == null) o.Append("null");
        else if (d.Fighters.Length == 0) o.Append("[]");
        else {
            o.Append("[\n");
            for (int i = 0; i < d.Fighters.Length; i++) {
                Fighter(o, d.Fighters[i]);
                o.Append(i + 1 < d.Fighters.Length ? ",\n" : "\n");
            }
            o.Append("  ]");
        }
        o.Append("\n}\n");
    }

    static void Fighter(StringBuilder o, FighterInfo f) {
        if (f == null) { o.Append("    null"); return; }
        o.Append("    {\n      \"Unlocked\": ").Append(Flag(f.Unlocked)).Append(",\n");
        o.Append("      \"Id\": ").Append(Number(f.Id)).Append(",\n      \"Skins\": ");
        if (f.Skins == null) o.Append("null");
        else if (f.Skins.Length == 0) o.Append("[]");
        else {
            o.Append("[\n");
            for (int i = 0; i < f.Skins.Length; i++) {
                var s = f.Skins[i];
                if (s == null) o.Append("        null");
                else
                    o.Append("        {\"Unlocked\": ").Append(Flag(s.Unlocked)).Append(", \"Id\": ").Append(Number(s.Id))
                        .Append(", \"Viewed\": ").Append(Flag(s.Viewed)).Append(", \"Hidden\": ").Append(Flag(s.Hidden))
                        .Append(", \"OutfitType\": ").Append(Number((int)s.OutfitType)).Append("}");
                o.Append(i + 1 < f.Skins.Length ? ",\n" : "\n");
            }
            o.Append("      ]");
        }
        o.Append("\n    }");
    }

    static void Line(StringBuilder o, string name, string value) {
        o.Append("  \"").Append(name).Append("\": ").Append(value).Append(",\n");
    }

    static string Flag(bool b) { return b ? "true" : "false"; }
    static string Number(int i) { return i.ToString(CultureInfo.InvariantCulture); }

    // JSON has no NaN or infinities: they are strings; negative zero keeps its sign.
    static string Real(float f) {
        if (float.IsNaN(f)) return "\"NaN\"";
        if (float.IsPositiveInfinity(f)) return "\"Infinity\"";
        if (float.IsNegativeInfinity(f)) return "\"-Infinity\"";
        if (f == 0f) return BitConverter.ToInt32(BitConverter.GetBytes(f), 0) < 0 ? "-0" : "0";
        return f.ToString("G9", CultureInfo.InvariantCulture);
    }

    // Text as is; only the quote, the backslash and control characters are escaped.
    static string Text(string s) {
        if (s == null) return "null";
        var o = new StringBuilder("\"");
        foreach (char c in s) {
            if (c == '"') o.Append("\\\"");
            else if (c == '\\') o.Append("\\\\");
            else if (c == '\n') o.Append("\\n");
            else if (c == '\r') o.Append("\\r");
            else if (c == '\t') o.Append("\\t");
            else if (c < 0x20) o.Append("\\u").Append(((int)c).ToString("x4"));
            else o.Append(c);
        }
        return o.Append('"').ToString();
    }
}
