#pragma once
// The one list of the preference keys the game uses.

// Every preference key of the game, written exactly so. Each holds a signed 32-bit integer and reads
// 0 until written; nothing deletes a key.
struct SaveKeys {
    static constexpr const char* Activity = "Activity";        // level being played, from 0
    static constexpr const char* UnlockLevel = "UnlockLevel";  // highest level open for selection
    static constexpr const char* TotalLevels = "TotalLevels";  // number of levels
    static constexpr const char* Tutorial = "Tutorial";        // 1 once gameplay has been entered
    static constexpr const char* NewGame = "NewGame";          // first-visit marker of the main menu
    static constexpr const char* Character = "Character";      // selected character index
    static constexpr const char* Cash = "Cash";                // the player's cash balance
    static constexpr const char* ShowAds = "Show_Ads";         // interstitial pacing gate
    static constexpr const char* AddsController = "AddsController";  // first interstitial requested
    static constexpr const char* AdsEnabled = "AdsEnabled";    // opens "Show_Ads" at start-up
    static constexpr const char* FullAds = "FullAds";          // every interstitial request may show
    static constexpr const char* Banner = "Banner";            // debug panel banner mode 0..2
    static constexpr const char* ToggleAO = "ToggleAO";        // debug panel app-open switch
    static constexpr const char* AmazonAds = "AmazonAds";      // 1: the alternate app store
    static constexpr const char* CanShowRate = "CanShowRate";  // rating pop-up offered from now on
    // 1: the window always draws the world at full size; 0 (the default): the render scale drops
    // (to 0.6 at most) while frames run long and comes back when they are short.
    static constexpr const char* FixedRenderScale = "FixedRenderScale";
    // A level's best result (see LevelBests.h); 0 until the level has been won once.
    static constexpr const char* BestStrikes0 = "BestStrikes0";  // level 0: fewest strikes that won it
    static constexpr const char* BestStrikes3 = "BestStrikes3";  // level 3: fewest strikes that won it
    static constexpr const char* BestTime4 = "BestTime4";        // level 4: shortest run, milliseconds

    // The player's options (save/GameOptions). A number is stored plus one, so that 0 still means
    // "never chosen" and the option keeps its default; a switch is 1 for the choice that is not the
    // default.
    static constexpr const char* QualityLevel = "QualityLevel";    // 1 + quality level 0..5; 0: level 3
    static constexpr const char* Fullscreen = "Fullscreen";        // 1: fullscreen; 0: a window
    static constexpr const char* VsyncOff = "VsyncOff";            // 1: frames are not held to the display
    static constexpr const char* MasterVolume = "MasterVolume";    // 1 + percent 0..100; 0: 100 %
    static constexpr const char* MusicVolume = "MusicVolume";      // 1 + percent 0..100; 0: 100 %
    static constexpr const char* EffectsVolume = "EffectsVolume";  // 1 + percent 0..100; 0: 100 %
    // 1 + percent of the standard look speed, 20..300; 0: 100 %.
    static constexpr const char* MouseSensitivity = "MouseSensitivity";
    static constexpr const char* StickSensitivity = "StickSensitivity";
    static constexpr const char* InvertLook = "InvertLook";        // 1: mouse and stick up look down
    // Key bindings, one pair per action of GameOptions::Action ("KeyJump", "PadJump", ...): the
    // action's key as an SDL scancode, and 1 + its gamepad button (SDL_GameControllerButton);
    // 0: the standard binding.
    static constexpr const char* KeyPrefix = "Key";
    static constexpr const char* PadPrefix = "Pad";
};
