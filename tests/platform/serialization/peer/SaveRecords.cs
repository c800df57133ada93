// The game's save records as .NET classes, so .NET's own BinaryFormatter (under Mono) can read and
// write the files our C++ code reads and writes. Field order and defaults match the game's records.
using System;

public enum OutfitType { Normal = 0, Special = 1 }

[Serializable]
public class FighterInfo {
    public bool Unlocked;
    public int Id;
    public Skin[] Skins;

    [Serializable]
    public class Skin {
        public bool Unlocked;
        public int Id;
        public bool Viewed;
        public bool Hidden;
        public OutfitType OutfitType;
    }
}

[Serializable]
public class GameSaveData {
    public bool MusicEnabled = true;
    public bool SoundsEnabled = true;
    public bool HapticsEnabled = true;
    public string LastTimeActive = "";
    public int Coins;
    public int CachedCoins;
    public int CurrentLevel;
    public int LevelHealth = 1;
    public int LevelDamage = 1;
    public int LevelCritical = 1;
    public int CollectedVaultKeys;
    public int NextVaultEnemyInterval = 2;
    public int CurrentlyUnlockedFighterId = 1;
    public int CurrentFighter;
    public int CurrentFighterVisual;
    public int NextToUnlockOutfitId = 1;
    public int NextToUnlockOutfitFighterId;
    public float OutfitProgress;
    public float FighterUnlockProgress;
    public bool RateUsClicked;
    public FighterInfo[] Fighters = new FighterInfo[0];
}

[Serializable]
public class GameSaveTimeData {
    public string LastActive = "";
}
