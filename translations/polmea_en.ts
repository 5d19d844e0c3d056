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
</context>
</TS>
