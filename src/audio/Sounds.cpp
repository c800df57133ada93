/*
 * Gives the sound bank its behaviour: it builds the mixer groups, animates their volumes and
 * filters, maps game ids to effects, and hands callbacks to the board, fight, flow, vault and
 * screen code. Entries is the shared table behind the name lookup, the mixer routing and the reset
 * of effects. The animations address mixer parameters by name, so BuildMixer has to expose them
 * first. BuildMixer and InstallCues both read the effect pointers as they stand, so the bank must
 * be filled before either runs.
 */
#include "audio/Sounds.h"

#include "board/BoardSounds.h"
#include "fight/FightSounds.h"
#include "fight/FloatingTextSounds.h"
#include "flow/FlowSounds.h"
#include "screens/ScreenSounds.h"
#include "tween/Sequence.h"
#include "tween/Tweening.h"
#include "vault/VaultSounds.h"

namespace Belmaro {

// Its Sounds pointer can be null, so a reader such as CoinSfx tests it before playing.
TheBank The;

namespace {

// A mixer parameter animated from its current value, on real time: slow motion in the fight
// stretches neither the dips nor the crossfade.
Tweening::TweenHandle Set(const char* parameter, float value, float duration) {
    // Both lambdas capture a copy of the name, because they go on running long after this call has
    // returned.
    std::string name = parameter;
    return Tweening::To(
               [name] {
                   float v = 0;
                   Engine::AudioMixer::GetFloat(name, v);
                   return v;
               },
               [name](float v) { Engine::AudioMixer::SetFloat(name, v); }, value, duration)
        .SetUpdate(true);
}

// One tween to run. The value is in the parameter's own unit: hertz for the cutoffs, decibels for
// the volumes, a plain factor for the pitch.
struct Setting {
    const char* parameter;
    float value;
    float duration;
};

// The first group together, then the second group together.
void Run(std::initializer_list<Setting> first, std::initializer_list<Setting> second) {
    Tweening::SequenceHandle s = Tweening::Tweens::Sequence();
    // A group's first tween follows what came before; the others run beside it.
    for (std::initializer_list<Setting> group : {first, second}) {
        bool lead = true;
        for (const Setting& x : group) {
            Tweening::TweenHandle t = Set(x.parameter, x.value, x.duration);
            // Append places a tween after all that is already in the sequence, and Join starts it
            // beside the one appended last. A dip of 0.2 and a return of 1 therefore run from 0 to
            // 0.2 and from 0.2 to 1.2. Were the second group's lead joined as well, the return
            // would fight the dip over the same parameters.
            if (lead) {
                s.Append(t);
            } else {
                s.Join(t);
            }
            lead = false;
        }
    }
    // Set on the sequence as well as on the tweens inside it, so the whole dip keeps to real time.
    s.SetUpdate(true);
}

// Makes the text name and the member pointer from one word, so the two cannot drift apart:
// SB_ENTRY(heal) pairs "heal" with &Sounds::heal.
#define SB_ENTRY(n)                                                                                          \
    Sounds::Entry {                                                                                          \
#n, &Sounds::n                                                                                       \
    }

} // namespace

// The table holds member pointers, not effects, so one static copy serves any bank. A new effect
// needs its member, its entry here and a matching EffectCount: one entry too many does not
// compile, while one too few leaves a slot at the end that names no effect.
const std::array<Sounds::Entry, Sounds::EffectCount>& Sounds::Entries() {
    static const std::array<Entry, EffectCount> entries{SB_ENTRY(testSound),
                                                        SB_ENTRY(debugBeep),
                                                        SB_ENTRY(chainAddCell),
                                                        SB_ENTRY(chainStart),
                                                        SB_ENTRY(chainEnd),
                                                        SB_ENTRY(chainRemoveCell),
                                                        SB_ENTRY(chainSuccess),
                                                        SB_ENTRY(cellDown),
                                                        SB_ENTRY(itemSpawn),
                                                        SB_ENTRY(itemFly),
                                                        SB_ENTRY(itemReachPlayer),
                                                        SB_ENTRY(itemReachAddon),
                                                        SB_ENTRY(breakableBreak),
                                                        SB_ENTRY(breakablePreBreak),
                                                        SB_ENTRY(finisherPowerUpMerge),
                                                        SB_ENTRY(finisherPowerUpCellAdd),
                                                        SB_ENTRY(finisherHitAddon),
                                                        SB_ENTRY(hitPunch),
                                                        SB_ENTRY(hitKick),
                                                        SB_ENTRY(hitDefault),
                                                        SB_ENTRY(combatWhooshDefault),
                                                        SB_ENTRY(combatWhooshPunch),
                                                        SB_ENTRY(combatWhooshKick),
                                                        SB_ENTRY(hurtVoiceSfx),
                                                        SB_ENTRY(boneCrack),
                                                        SB_ENTRY(runToNext),
                                                        SB_ENTRY(voiceBossFight),
                                                        SB_ENTRY(voDamn),
                                                        SB_ENTRY(voWow),
                                                        SB_ENTRY(voThatHurt),
                                                        SB_ENTRY(voNoWay),
                                                        SB_ENTRY(voYeah),
                                                        SB_ENTRY(voGetSmacked),
                                                        SB_ENTRY(voGetOut),
                                                        SB_ENTRY(voBrutal),
                                                        SB_ENTRY(voMarked),
                                                        SB_ENTRY(voOw),
                                                        SB_ENTRY(voNone),
                                                        SB_ENTRY(damageLow),
                                                        SB_ENTRY(damageMedium),
                                                        SB_ENTRY(damageHigh),
                                                        SB_ENTRY(textMajorDamage),
                                                        SB_ENTRY(textOverkill),
                                                        SB_ENTRY(textCritical),
                                                        SB_ENTRY(textBossFight),
                                                        SB_ENTRY(finisherChainLow),
                                                        SB_ENTRY(finisherChainMed),
                                                        SB_ENTRY(finisherChainHigh),
                                                        SB_ENTRY(finisherInit),
                                                        SB_ENTRY(uiWhoosh),
                                                        SB_ENTRY(gameWonUiShow),
                                                        SB_ENTRY(comboSfx),
                                                        SB_ENTRY(heal),
                                                        SB_ENTRY(uiUpgrade),
                                                        SB_ENTRY(uiUpgradeNotEnough),
                                                        SB_ENTRY(upgradeHealth),
                                                        SB_ENTRY(upgradeDamage),
                                                        SB_ENTRY(upgradeCoins),
                                                        SB_ENTRY(coinSpawn),
                                                        SB_ENTRY(coinDespawn),
                                                        SB_ENTRY(coinCollect),
                                                        SB_ENTRY(coinScrollingAppear),
                                                        SB_ENTRY(vaultOpenSequence),
                                                        SB_ENTRY(vaultOpenChest),
                                                        SB_ENTRY(vaultChestShake),
                                                        SB_ENTRY(vaultKeyDialogOpen),
                                                        SB_ENTRY(vaultKeyDialogSimple),
                                                        SB_ENTRY(vaultKeyDialogKeyAppear),
                                                        SB_ENTRY(charSwitch),
                                                        SB_ENTRY(charTabSwitch),
                                                        SB_ENTRY(uiOutfitProgress),
                                                        SB_ENTRY(maskMusicTransitionWhoosh),
                                                        SB_ENTRY(killConfirm)};
    return entries;
}

// Returns the address of the bank's own pointer, so the caller can put an effect there as well as
// read it. Null means the name is unknown; a result that is not null may still point to an empty
// slot. The match is exact, including case.
SoundEffectPtr* Sounds::Find(std::string_view name) {
    for (const Entry& e : Entries())
        if (name == e.name) return &(this->*e.effect);
    return nullptr;
}

// MusicBus contains Music, which contains the two themes. Each level has a volume of its own: the
// debug switch works on the bus, the dips on Music and the crossfade on the themes, so these can
// overlap without overwriting one another's values.
void Sounds::BuildMixer() {
    using Engine::AudioMixer;
    using Engine::MixerParam;
    mixer = AudioMixer::Master();
    Engine::AudioMixerGroup* musicBus = AudioMixer::AddGroup("MusicBus");
    music_ = AudioMixer::AddGroup("Music", musicBus);
    mainTheme_ = AudioMixer::AddGroup("MainTheme", music_);
    bossTheme_ = AudioMixer::AddGroup("BossTheme", music_);
    effects_ = AudioMixer::AddGroup("SFX");
    // The last argument is the starting value. Where a Rest constant is given, the sequences below
    // return to that same constant, so a finished dip leaves the mixer as it was set up here.
    AudioMixer::Expose(MasterVolume, mixer, MixerParam::VolumeDb, 0);
    AudioMixer::Expose(MusicVol, musicBus, MixerParam::VolumeDb, 0);
    AudioMixer::Expose(MusicVolume, music_, MixerParam::VolumeDb, MusicVolumeRest);
    AudioMixer::Expose(MusicCutoff, music_, MixerParam::LowpassHz, MusicCutoffRest);
    AudioMixer::Expose(MusicLowCut, music_, MixerParam::HighpassHz, MusicLowCutRest);
    AudioMixer::Expose(MusicPitch, music_, MixerParam::Pitch, MusicPitchRest);
    AudioMixer::Expose(MainThemeVol, mainTheme_, MixerParam::VolumeDb, 0);
    // The boss theme starts at -80 dB, a gain of 0.0001, so until BossThemeIn the main theme is
    // the one heard.
    AudioMixer::Expose(BossThemeVol, bossTheme_, MixerParam::VolumeDb, -80);
    AudioMixer::Expose(SfxCutoff, effects_, MixerParam::LowpassHz, SfxCutoffRest);
    // Empty slots are skipped, and an effect put into the bank later gets no group from here, so
    // the filters on the effects group would not touch it.
    for (const Entry& e : Entries())
        if (SoundEffect* fx = (this->*e.effect).get()) fx->mixerAttach = effects_;
}

// Muffles music and effects, then brings both back. A low-pass at 50 Hz leaves little but deep
// bass of the music, and -9 dB is a gain of about 0.35; the effects, cut at 2500 Hz, stay far more
// audible. The return begins when the dip has ended, so the whole takes in plus out.
void Sounds::MuffleDipSeq(float in, float out) {
    Run({{MusicCutoff, 50, in}, {MusicVolume, -9, in}, {SfxCutoff, 2500, in}},
        {{MusicCutoff, MusicCutoffRest, out},
         {MusicVolume, MusicVolumeRest, out},
         {SfxCutoff, SfxCutoffRest, out}});
}

// The dip of MuffleDipSeq without the effects filter, so other sounds keep their full range over
// the dulled music.
void Sounds::MuffleDipSeqMusic(float in, float out) {
    Run({{MusicCutoff, 50, in}, {MusicVolume, -9, in}},
        {{MusicCutoff, MusicCutoffRest, out}, {MusicVolume, MusicVolumeRest, out}});
}

// Cuts the effects at 1250 Hz, half the limit in MuffleDipSeq. The shout plays through that same
// effects group, so the filter closes over it too.
void Sounds::BossFightShoutSeq(float in, float out) {
    Play(textBossFight);
    Run({{MusicCutoff, 50, in}, {MusicVolume, -9, in}, {SfxCutoff, 1250, in}},
        {{MusicCutoff, MusicCutoffRest, out},
         {MusicVolume, MusicVolumeRest, out},
         {SfxCutoff, SfxCutoffRest, out}});
}

// The same music dip as MuffleDipSeqMusic with the combo sound on top; the effects filter is left
// alone, so that sound is not dulled.
void Sounds::FinisherBurstSeq(float in, float out) {
    Play(comboSfx);
    Run({{MusicCutoff, 50, in}, {MusicVolume, -9, in}},
        {{MusicCutoff, MusicCutoffRest, out}, {MusicVolume, MusicVolumeRest, out}});
}

// The deepest of the music dips: 20 Hz and -15 dB, a gain of about 0.18.
void Sounds::FinisherChainSeq(float in, float out) {
    Run({{MusicCutoff, 20, in}, {MusicVolume, -15, in}},
        {{MusicCutoff, MusicCutoffRest, out}, {MusicVolume, MusicVolumeRest, out}});
}

// The one dip that also lowers the pitch. Its four returns start together but end apart: with in
// at 0.5, the pitch is back at 2.0, the music filter at 2.5, the effects filter at 3.0 and the
// volume last, at 3.5.
void Sounds::FinisherSeq(float in, float /*out: the return has durations of its own*/) {
    Run({{MusicCutoff, 200, in}, {MusicVolume, -9, in}, {MusicPitch, 0.85f, in}, {SfxCutoff, 5000, in}},
        {{MusicCutoff, MusicCutoffRest, 2},
         {MusicVolume, MusicVolumeRest, 3},
         {MusicPitch, MusicPitchRest, 1.5f},
         {SfxCutoff, SfxCutoffRest, 2.5f}});
}

// Raises the high-pass to 95 Hz, which thins the bass of the music. Nothing here brings it back,
// so a call to CollectionEndLowCut must follow.
void Sounds::CollectionBeginLowCut() {
    Set(MusicLowCut, 95, 0.15f);
}
void Sounds::CollectionEndLowCut() {
    Set(MusicLowCut, MusicLowCutRest, 0.15f);
}

// Unlike the dips, this has no return leg: the music stays filtered at 1001 Hz until VaultOut
// opens it again.
void Sounds::VaultIn() {
    Play(vaultOpenSequence);
    Set(MusicCutoff, 1001, 1);
}

void Sounds::VaultOut() {
    Set(MusicCutoff, MusicCutoffRest, 0.5f);
}

void Sounds::BossThemeIn() {
    // A return to the main theme still fading is cut short; the boss theme takes over from there.
    Tweening::Tweens::Kill(ThemeReturnTag);
    // Both fades start from the current levels, so a return cut short leaves no jump: a boss theme
    // caught at -40 dB rises from there to -5 dB.
    Set(BossThemeVol, -5, 1.5f);
    Set(MainThemeVol, -80, 1.5f);
    Play(maskMusicTransitionWhoosh);
}

// Both tweens carry the tag that BossThemeIn kills. Without it, a boss theme starting within these
// 1.5 seconds would have two tweens pulling each volume in opposite directions.
void Sounds::BossThemeOut() {
    Set(BossThemeVol, -80, 1.5f).SetId(ThemeReturnTag);
    Set(MainThemeVol, 0, 1.5f).SetId(ThemeReturnTag);
    Play(maskMusicTransitionWhoosh);
}

// Works on the master group, so false fades out music and effects alike, over one second.
void Sounds::AudioDebugToggle(bool value) {
    Set(MasterVolume, value ? 0.0f : -80.0f, 1);
}
// On means -20 dB on the music bus and off means -80 dB; the dips and the theme fades keep their
// own values beneath it.
void Sounds::MusicDebugToggle(bool value) {
    Set(MusicVol, value ? -20.0f : -80.0f, 1);
}

void Sounds::playShout(int shoutID) {
    // 8 and 9 are Ow and Marked, the other way round from the declaration.
    static const SoundEffectPtr Sounds::*const shouts[] = {
        &Sounds::voDamn,       &Sounds::voWow,    &Sounds::voThatHurt, &Sounds::voNoWay, &Sounds::voYeah,
        &Sounds::voGetSmacked, &Sounds::voGetOut, &Sounds::voBrutal,   &Sounds::voOw,    &Sounds::voMarked};
    // An id outside 0 to 9, such as -1 or 10, plays voNone and never reaches the table. The 10
    // must follow the length of the table if shouts are added.
    Play(shoutID >= 0 && shoutID < 10 ? this->*shouts[shoutID] : voNone);
}

// Layers several sounds in one call. A finisher hit with id 0 plays the hurt voice, the bone
// crack, the finisher layer and the punch; a plain hit leaves out the third.
void Sounds::playHitSfx(int animationId, bool isFinisher) {
    Play(hurtVoiceSfx);
    Play(boneCrack);
    if (isFinisher) Play(finisherHitAddon);
    Play(animationId == 0 ? hitPunch : animationId == 2 ? hitKick : hitDefault);
}

// Knows more ids than playHitSfx: 3 whooshes as a kick here, yet lands there with hitDefault. A
// new animation id may need a case in both.
void Sounds::playAttackSfx(int animationId) {
    switch (animationId) {
    case 0:
    case 5:
        Play(combatWhooshPunch);
        break;
    case 2:
    case 3:
    case 4:
        Play(combatWhooshKick);
        break;
    default:
        Play(combatWhooshDefault);
        break;
    }
}

// The bounds belong to the higher step: 9 plays low, 10 and 19 medium, 20 high. Zero and negative
// damage stay silent.
void Sounds::PlayFillDamageText(int damage) {
    if (damage <= 0) return;
    Play(damage < 10 ? damageLow : damage < 20 ? damageMedium : damageHigh);
}

// Clears the last play time of the effects in the bank. Should the clock start again from 0, an
// effect last played at 300 would otherwise be refused until the clock had passed 300 again. The
// last clip index is kept.
void Sounds::EnableEffects() {
    for (const Entry& e : Entries())
        if (SoundEffect* fx = (this->*e.effect).get()) fx->OnEnable();
}

namespace {
// The lambda holds a shared pointer, so the cue keeps its effect alive even if the bank drops it.
// It also stays with that effect: a replacement put into the bank is heard only after InstallCues
// runs again. An empty slot gives a cue with its Play left as constructed.
SoundCue CueOf(const SoundEffectPtr& effect) {
    SoundCue c;
    if (effect) c.Play = [fx = effect](float volume) { fx->Play(volume, nullptr); };
    return c;
}
} // namespace

// Run this once the bank is filled, as each cue takes the effect present at that moment. The
// lambdas that capture this do not keep the bank alive, so ClearCues has to run before the bank is
// destroyed.
void Sounds::InstallCues() {
    BoardSounds::chainAddCell = CueOf(chainAddCell);
    BoardSounds::chainStart = CueOf(chainStart);
    BoardSounds::chainEnd = CueOf(chainEnd);
    BoardSounds::chainRemoveCell = CueOf(chainRemoveCell);
    BoardSounds::chainSuccess = CueOf(chainSuccess);
    BoardSounds::cellDown = CueOf(cellDown);
    BoardSounds::breakableBreak = CueOf(breakableBreak);
    BoardSounds::breakablePreBreak = CueOf(breakablePreBreak);
    BoardSounds::itemSpawn = CueOf(itemSpawn);
    BoardSounds::itemFly = CueOf(itemFly);
    BoardSounds::itemReachPlayer = CueOf(itemReachPlayer);
    BoardSounds::itemReachAddon = CueOf(itemReachAddon);
    BoardSounds::finisherPowerUpMerge = CueOf(finisherPowerUpMerge);
    BoardSounds::finisherPowerUpCellAdd = CueOf(finisherPowerUpCellAdd);
    BoardSounds::finisherChainLow = CueOf(finisherChainLow);
    BoardSounds::finisherChainMed = CueOf(finisherChainMed);
    BoardSounds::finisherChainHigh = CueOf(finisherChainHigh);
    BoardSounds::CollectionBeginLowCut = [this] { CollectionBeginLowCut(); };
    BoardSounds::CollectionEndLowCut = [this] { CollectionEndLowCut(); };
    BoardSounds::FinisherChainSeq = [this](float in, float out) { FinisherChainSeq(in, out); };
    BoardSounds::FinisherBurstSeq = [this](float in, float out) { FinisherBurstSeq(in, out); };

    FightSounds::testSound = CueOf(testSound);
    FightSounds::finisherInit = CueOf(finisherInit);
    FightSounds::killConfirm = CueOf(killConfirm);
    FightSounds::playAttackSfx = [this](int id) { playAttackSfx(id); };
    FightSounds::playHitSfx = [this](int id, bool finisher) { playHitSfx(id, finisher); };
    FightSounds::upgradeCoins = CueOf(upgradeCoins);
    FightSounds::upgradeHealth = CueOf(upgradeHealth);
    FightSounds::upgradeDamage = CueOf(upgradeDamage);
    FightSounds::textCritical = CueOf(textCritical);
    FightSounds::textMajorDamage = CueOf(textMajorDamage);
    FightSounds::textOverkill = CueOf(textOverkill);
    FightSounds::voiceBossFight = CueOf(voiceBossFight);
    FightSounds::playShout = [this](int id) { playShout(id); };
    FightSounds::FinisherSeq = [this](float in, float out) { FinisherSeq(in, out); };
    FightSounds::MuffleDipSeq = [this](float in, float out) { MuffleDipSeq(in, out); };
    FightSounds::BossFightShoutSeq = [this](float in, float out) { BossFightShoutSeq(in, out); };
    FightSounds::BossThemeIn = [this] { BossThemeIn(); };

    FloatingTextSounds::heal = CueOf(heal);
    // These share their effect objects with PlayFillDamageText, so a minimum delay counts across
    // both routes: a sound just played by one can be refused to the other.
    FloatingTextSounds::damageLow = CueOf(damageLow);
    FloatingTextSounds::damageMedium = CueOf(damageMedium);
    FloatingTextSounds::damageHigh = CueOf(damageHigh);
    FloatingTextSounds::coinCollect = CueOf(coinCollect);
    FloatingTextSounds::coinScrollingAppear = CueOf(coinScrollingAppear);

    FlowSounds::charSwitch = CueOf(charSwitch);
    FlowSounds::runToNext = CueOf(runToNext);
    FlowSounds::uiWhoosh = CueOf(uiWhoosh);
    // These four are cues as well, so they are handed a volume; it is ignored, because the methods
    // set fixed mixer levels.
    FlowSounds::BossThemeIn.Play = [this](float) { BossThemeIn(); };
    FlowSounds::BossThemeOut.Play = [this](float) { BossThemeOut(); };
    FlowSounds::VaultIn.Play = [this](float) { VaultIn(); };
    FlowSounds::VaultOut.Play = [this](float) { VaultOut(); };

    VaultSounds::vaultOpenChest = CueOf(vaultOpenChest);
    VaultSounds::vaultKeyDialogSimple = CueOf(vaultKeyDialogSimple);
    VaultSounds::vaultKeyDialogOpen = CueOf(vaultKeyDialogOpen);
    VaultSounds::vaultKeyDialogKeyAppear = CueOf(vaultKeyDialogKeyAppear);
    VaultSounds::MuffleDipSeqMusic = [this](float in, float out) { MuffleDipSeqMusic(in, out); };

    ScreenSounds::uiUpgrade = CueOf(uiUpgrade);
    ScreenSounds::uiUpgradeNotEnough = CueOf(uiUpgradeNotEnough);
}

// Undoes InstallCues, with one Clear for each group filled there. A group added to one must be
// added to the other, or its callbacks would go on pointing at a bank that may be gone.
void Sounds::ClearCues() {
    BoardSounds::Clear();
    FightSounds::Clear();
    FloatingTextSounds::Clear();
    FlowSounds::Clear();
    VaultSounds::Clear();
    ScreenSounds::Clear();
}

} // namespace Belmaro
