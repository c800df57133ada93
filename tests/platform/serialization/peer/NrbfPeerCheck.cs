// Peer check of our MS-NRBF writer: .NET's own BinaryFormatter (under Mono) reads each file we wrote
// and must print exactly the expected JSON; then it writes the record again, for our reader to check
// the other direction. One Mono start for all files keeps the check fast.
// Usage: mono NrbfPeerCheck.exe OUTDIR FILE EXPECTED.json [FILE EXPECTED.json ...]
// Writes OUTDIR/<FILE name>.mono for every file it read. Exit 0 when all match, 1 otherwise.
using System;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Binds the save classes by name whatever library name the stream records; refuses anything else.
sealed class SaveBinder : SerializationBinder {
    static readonly Assembly Classes = typeof(GameSaveData).Assembly;
    public override Type BindToType(string assemblyName, string typeName) {
        switch (typeName) {
        case "GameSaveData": case "GameSaveTimeData": case "FighterInfo": case "FighterInfo+Skin":
        case "OutfitType": case "FighterInfo[]": case "FighterInfo+Skin[]":
            return Classes.GetType(typeName, true);
        }
        throw new SerializationException("type not allowed: '" + typeName + "' from '" + assemblyName + "'");
    }
}

public static class NrbfPeerCheck {
    public static int Main(string[] a) {
        if (a.Length < 3 || a.Length % 2 != 1) {
            Console.Error.WriteLine("usage: mono NrbfPeerCheck.exe OUTDIR FILE EXPECTED.json [...]");
            return 2;
        }
        var utf8 = new UTF8Encoding(false);
        int failed = 0, checkedFiles = 0;
        for (int i = 1; i < a.Length; i += 2) {
            string file = a[i], expectedFile = a[i + 1];
            checkedFiles++;
            try {
                string expected = File.ReadAllText(expectedFile, utf8);
                var bf = new BinaryFormatter();
                bf.Binder = new SaveBinder();
                object o;
                using (var fs = File.OpenRead(file)) o = bf.Deserialize(fs);
                string want = expected.Contains("\"$type\": \"GameSaveTimeData\"") ? "GameSaveTimeData" : "GameSaveData";
                if (o == null || o.GetType().FullName != want)
                    throw new SerializationException("root is " + (o == null ? "null" : o.GetType().FullName) + ", expected " + want);
                string json = SaveText.Of(o);
                if (json != expected) {
                    failed++;
                    Console.Error.WriteLine("DIFFERS: " + file + " does not read back as " + expectedFile + "\n--- got ---\n" + json);
                    continue;
                }
                using (var fs = File.Create(Path.Combine(a[0], Path.GetFileName(file) + ".mono"))) new BinaryFormatter().Serialize(fs, o);
            } catch (Exception e) {
                failed++;
                Console.Error.WriteLine("REJECTED: " + file + ": " + e.GetType().Name + ": " + e.Message);
            }
        }
        Console.WriteLine(".NET read " + (checkedFiles - failed) + " of " + checkedFiles + " files as expected");
        return failed == 0 ? 0 : 1;
    }
}
