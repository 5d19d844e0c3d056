<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>polmea::Messages</name>
    <message>
        <source>There is no home folder to keep the saves in (HOME is unset and the password database has none for this user). Saving will fail.</source>
        <translation>There is no home folder to keep the saves in (HOME is unset and the password database has none for this user). Saving will fail.</translation>
    </message>
    <message>
        <source>The game was not saved: %1. The slot keeps what it held.</source>
        <translation>The game was not saved: %1. The slot keeps what it held.</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1.</source>
        <translation>The settings could not be saved: %1.</translation>
    </message>
    <message>
        <source>cannot enter the game folder %1: %2</source>
        <translation>cannot enter the game folder %1: %2</translation>
    </message>
    <message>
        <source>The game in %1 cannot start: %2: %3</source>
        <translation>The game in %1 cannot start: %2: %3</translation>
    </message>
    <message>
        <source>No font could be read, nor the game&apos;s font IPAGothic (Debian package fonts-ipafont-gothic): messages show no letters.</source>
        <translation>No font could be read, nor the game&apos;s font IPAGothic (Debian package fonts-ipafont-gothic): messages show no letters.</translation>
    </message>
    <message>
        <source>Without the game&apos;s font IPAGothic (Debian package fonts-ipafont-gothic), messages are drawn in %1; their letters may not fit the window.</source>
        <translation>Without the game&apos;s font IPAGothic (Debian package fonts-ipafont-gothic), messages are drawn in %1; their letters may not fit the window.</translation>
    </message>
    <message>
        <source>The save files could not be made (%1). The game plays on; saving there will fail.</source>
        <translation>The save files could not be made (%1). The game plays on; saving there will fail.</translation>
    </message>
    <message>
        <source>the save folder %1 cannot be made: %2</source>
        <translation>the save folder %1 cannot be made: %2</translation>
    </message>
    <message>
        <source>%1 is damaged (%2); it was moved aside as %3 and the settings start afresh.</source>
        <translation>%1 is damaged (%2); it was moved aside as %3 and the settings start afresh.</translation>
    </message>
    <message>
        <source>%1 is damaged (%2) and the settings start afresh.</source>
        <translation>%1 is damaged (%2) and the settings start afresh.</translation>
    </message>
    <message>
        <source>%1. The game goes on as it was.</source>
        <translation>%1. The game goes on as it was.</translation>
    </message>
    <message>
        <source>%1 cannot be read: it does not exist</source>
        <translation>%1 cannot be read: it does not exist</translation>
    </message>
    <message>
        <source>%1 cannot be read: it cannot be opened</source>
        <translation>%1 cannot be read: it cannot be opened</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: %2 bytes, a save holds %3</source>
        <translation>%1 is damaged: %2 bytes, a save holds %3</translation>
    </message>
    <message>
        <source>The saved game could not be rebuilt in full: %1.</source>
        <translation>The saved game could not be rebuilt in full: %1.</translation>
    </message>
    <message>
        <source>picture %1 (the background) is not in the picture archive</source>
        <translation>picture %1 (the background) is not in the picture archive</translation>
    </message>
    <message>
        <source>picture %1 (character %2) is not in the picture archive</source>
        <translation>picture %1 (character %2) is not in the picture archive</translation>
    </message>
    <message>
        <source>picture %1 (the mask of character %2) is not in the picture archive</source>
        <translation>picture %1 (the mask of character %2) is not in the picture archive</translation>
    </message>
    <message>
        <source>the script position %1 lies outside the script, so the story starts again from its beginning</source>
        <translation>the script position %1 lies outside the script, so the story starts again from its beginning</translation>
    </message>
    <message>
        <source>sound file not found: %1</source>
        <translation>sound file not found: %1</translation>
    </message>
    <message>
        <source>cannot play the sound file %1: %2</source>
        <translation>cannot play the sound file %1: %2</translation>
    </message>
    <message>
        <source>script.dat: cannot open</source>
        <translation>script.dat: cannot open</translation>
    </message>
    <message>
        <source>flag index %1 out of range at script position %2</source>
        <translation>flag index %1 out of range at script position %2</translation>
    </message>
    <message>
        <source>script position %1 out of range at script position %2</source>
        <translation>script position %1 out of range at script position %2</translation>
    </message>
    <message>
        <source>call stack depth %1 out of range at script position %2</source>
        <translation>call stack depth %1 out of range at script position %2</translation>
    </message>
    <message>
        <source>Choice %1 has no lines to choose from; the story goes on without a choice.</source>
        <translation>Choice %1 has no lines to choose from; the story goes on without a choice.</translation>
    </message>
    <message>
        <source>Message %1 cannot be shown: %2.</source>
        <translation>Message %1 cannot be shown: %2.</translation>
    </message>
    <message>
        <source>The translation of message %1 %2; the original is shown.</source>
        <translation>The translation of message %1 %2; the original is shown.</translation>
    </message>
    <message>
        <source>Picture %1 cannot be shown: %2.</source>
        <translation>Picture %1 cannot be shown: %2.</translation>
    </message>
    <message>
        <source>the picture archive Data.ifc cannot be opened</source>
        <translation>the picture archive Data.ifc cannot be opened</translation>
    </message>
    <message>
        <source>the picture archive Data.ifc cannot be read</source>
        <translation>the picture archive Data.ifc cannot be read</translation>
    </message>
    <message>
        <source>its data lies past the end of the picture archive Data.ifc</source>
        <translation>its data lies past the end of the picture archive Data.ifc</translation>
    </message>
    <message>
        <source>The translation&apos;s picture %1 cannot be read; the original is shown.</source>
        <translation>The translation&apos;s picture %1 cannot be read; the original is shown.</translation>
    </message>
    <message>
        <source>The translation&apos;s picture %1 is %2x%3, where picture %4 is %5x%6; the original is shown.</source>
        <translation>The translation&apos;s picture %1 is %2x%3, where picture %4 is %5x%6; the original is shown.</translation>
    </message>
    <message>
        <source>There is no translation pack &quot;%1&quot; (looked for %2); the game is shown in its own language.</source>
        <translation>There is no translation pack &quot;%1&quot; (looked for %2); the game is shown in its own language.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot name a translation pack (letters, digits, - and _ only); the game is shown in its own language.</source>
        <translation>&quot;%1&quot; cannot name a translation pack (letters, digits, - and _ only); the game is shown in its own language.</translation>
    </message>
    <message>
        <source>%1:%2: &quot;%3&quot; is not a key=value line; it is ignored.</source>
        <translation>%1:%2: &quot;%3&quot; is not a key=value line; it is ignored.</translation>
    </message>
    <message>
        <source>%1:%2: layout is full-width or half-width, not &quot;%3&quot;; full-width is used.</source>
        <translation>%1:%2: layout is full-width or half-width, not &quot;%3&quot;; full-width is used.</translation>
    </message>
    <message>
        <source>%1:%2: the font &quot;%3&quot; is not installed; the game&apos;s font is used.</source>
        <translation>%1:%2: the font &quot;%3&quot; is not installed; the game&apos;s font is used.</translation>
    </message>
    <message>
        <source>The translation file %1 cannot be read (%2); the original texts are shown instead.</source>
        <translation>The translation file %1 cannot be read (%2); the original texts are shown instead.</translation>
    </message>
    <message>
        <source>The translation file %1 cannot be read (%2, and %3 more); the original texts are shown instead.</source>
        <translation>The translation file %1 cannot be read (%2, and %3 more); the original texts are shown instead.</translation>
    </message>
    <message>
        <source>cannot open</source>
        <translation>cannot open</translation>
    </message>
    <message>
        <source>cannot read</source>
        <translation>cannot read</translation>
    </message>
    <message>
        <source>shorter than %1 bytes</source>
        <translation>shorter than %1 bytes</translation>
    </message>
    <message>
        <source>range past the end of the file</source>
        <translation>range past the end of the file</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>cannot write: %1</translation>
    </message>
</context>
<context>
    <name>polmea::Texts</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>polmea is already running; its window is brought to the front</source>
        <translation>polmea is already running; its window is brought to the front</translation>
    </message>
    <message>
        <source>polmea is already running, showing the game in %1; its window is brought to the front</source>
        <translation>polmea is already running, showing the game in %1; its window is brought to the front</translation>
    </message>
    <message>
        <source>polmea is already running, showing the game in %1 (not %2); its window is brought to the front</source>
        <translation>polmea is already running, showing the game in %1 (not %2); its window is brought to the front</translation>
    </message>
    <message>
        <source>Screenshot saved: %1</source>
        <translation>Screenshot saved: %1</translation>
    </message>
    <message>
        <source>No screenshot: %1</source>
        <translation>No screenshot: %1</translation>
    </message>
    <message>
        <source>Scale %1 does not fit this screen: shown at %2</source>
        <translation>Scale %1 does not fit this screen: shown at %2</translation>
    </message>
    <message>
        <source>Overwrite slot %1?</source>
        <translation>Overwrite slot %1?</translation>
    </message>
    <message>
        <source>Load slot %1? The game in progress is lost.</source>
        <translation>Load slot %1? The game in progress is lost.</translation>
    </message>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Messages read so far</source>
        <translation>Messages read so far</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Click to hear the voice again</source>
        <translation>Click to hear the voice again</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Text speed</source>
        <translation>Text speed</translation>
    </message>
    <message>
        <source>Auto-forward</source>
        <translation>Auto-forward</translation>
    </message>
    <message>
        <source>Auto-forward delay</source>
        <translation>Auto-forward delay</translation>
    </message>
    <message>
        <source>Music volume</source>
        <translation>Music volume</translation>
    </message>
    <message>
        <source>Effects volume</source>
        <translation>Effects volume</translation>
    </message>
    <message>
        <source>Voices volume</source>
        <translation>Voices volume</translation>
    </message>
    <message>
        <source>Volume of all</source>
        <translation>Volume of all</translation>
    </message>
    <message>
        <source>Skip read text only</source>
        <translation>Skip read text only</translation>
    </message>
    <message>
        <source>Ask before overwriting or loading a save</source>
        <translation>Ask before overwriting or loading a save</translation>
    </message>
    <message>
        <source>Read the screen aloud (V)</source>
        <translation>Read the screen aloud (V)</translation>
    </message>
    <message>
        <source>Read voiced lines aloud too</source>
        <translation>Read voiced lines aloud too</translation>
    </message>
    <message>
        <source>cannot write the recording %1</source>
        <translation>cannot write the recording %1</translation>
    </message>
    <message>
        <source>cannot keep a single instance (%1)</source>
        <translation>cannot keep a single instance (%1)</translation>
    </message>
    <message>
        <source>no gamepads: %1</source>
        <translation>no gamepads: %1</translation>
    </message>
</context>
</TS>
