<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unexpected value after &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>polmea::CommandLine</name>
    <message>
        <source>--tick-ms takes a number of milliseconds from 1 to 1000</source>
        <translation>--tick-ms takes a number of milliseconds from 1 to 1000</translation>
    </message>
    <message>
        <source>--scale takes 1, 2 or 3</source>
        <translation>--scale takes 1, 2 or 3</translation>
    </message>
    <message>
        <source>--max-ticks takes a number of ticks from 1 to 2147483648</source>
        <translation>--max-ticks takes a number of ticks from 1 to 2147483648</translation>
    </message>
    <message>
        <source>--skip-read-only takes on or off</source>
        <translation>--skip-read-only takes on or off</translation>
    </message>
    <message>
        <source>the game folder (SCRIPT.DAT, DATA.IFC, MESSAGE.*, Sound/,
Voice/); without it, the folder of the program when it
holds a game, otherwise the demo game</source>
        <translation>the game folder (SCRIPT.DAT, DATA.IFC, MESSAGE.*, Sound/,
Voice/); without it, the folder of the program when it
holds a game, otherwise the demo game</translation>
    </message>
    <message>
        <source>the folder of the saves and the settings instead of the
game folder (or of the per-user folder, where the game
folder is not yours to write); relative to where polmea
was started</source>
        <translation>the folder of the saves and the settings instead of the
game folder (or of the per-user folder, where the game
folder is not yours to write); relative to where polmea
was started</translation>
    </message>
    <message>
        <source>the tick period in milliseconds, 1 to 1000 (default 16)</source>
        <translation>the tick period in milliseconds, 1 to 1000 (default 16)</translation>
    </message>
    <message>
        <source>the window at N times the picture&apos;s size, 1 to 3; kept
for the next start (Alt+1, Alt+2, Alt+3 in the window)</source>
        <translation>the window at N times the picture&apos;s size, 1 to 3; kept
for the next start (Alt+1, Alt+2, Alt+3 in the window)</translation>
    </message>
    <message>
        <source>write what the player does as an events file that
--headless --events FILE replays to the same state; the
window&apos;s own state and picture at the end go beside it
(FILE.desktop.json, FILE.desktop.png), the replay&apos;s to
FILE.state.json and FILE.png; no sound while recording</source>
        <translation>write what the player does as an events file that
--headless --events FILE replays to the same state; the
window&apos;s own state and picture at the end go beside it
(FILE.desktop.json, FILE.desktop.png), the replay&apos;s to
FILE.state.json and FILE.png; no sound while recording</translation>
    </message>
    <message>
        <source>skipping stops at the first message never shown before
on this computer (off unless set; kept for the next start;
Alt+S in the window)</source>
        <translation>skipping stops at the first message never shown before
on this computer (off unless set; kept for the next start;
Alt+S in the window)</translation>
    </message>
    <message>
        <source>show the game in the translation pack translations/LANG/
of the game folder (or of the user&apos;s data folder); in
the window, without it, the pack the settings keep</source>
        <translation>show the game in the translation pack translations/LANG/
of the game folder (or of the user&apos;s data folder); in
the window, without it, the pack the settings keep</translation>
    </message>
    <message>
        <source>no window and no sound device, on a virtual clock</source>
        <translation>no window and no sound device, on a virtual clock</translation>
    </message>
    <message>
        <source>the events to run headless: a file or a pipe, one event a
line (see --help-events)</source>
        <translation>the events to run headless: a file or a pipe, one event a
line (see --help-events)</translation>
    </message>
    <message>
        <source>headless: an events file that asks for more ticks, or a
run that reaches them, is an error (default 1000000)</source>
        <translation>headless: an events file that asks for more ticks, or a
run that reaches them, is an error (default 1000000)</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>show this help and exit</translation>
    </message>
    <message>
        <source>list the events a headless run reads, and exit</source>
        <translation>list the events a headless run reads, and exit</translation>
    </message>
    <message>
        <source>the keys and gamepad buttons as a Markdown table, and exit</source>
        <translation>the keys and gamepad buttons as a Markdown table, and exit</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>show the version and exit</translation>
    </message>
    <message>
        <source>
A right-click on the picture opens the game&apos;s menu. The keys and gamepad
buttons in the window:
</source>
        <translation>
A right-click on the picture opens the game&apos;s menu. The keys and gamepad
buttons in the window:
</translation>
    </message>
    <message>
        <source>
Exit status: 0 when the game ended normally (headless: every event ran and
every expectation held); 1 when the game cannot start, or an event, a save
or an expectation failed; 2 for a wrong command line or an events file
that is not a file or a pipe, cannot be read, or holds a line that cannot
be split or is longer than 64 KiB.
</source>
        <translation>
Exit status: 0 when the game ended normally (headless: every event ran and
every expectation held); 1 when the game cannot start, or an event, a save
or an expectation failed; 2 for a wrong command line or an events file
that is not a file or a pipe, cannot be read, or holds a line that cannot
be split or is longer than 64 KiB.
</translation>
    </message>
    <message>
        <source>Plays the visual novel in the game folder DIR, in its window, or headless
from an events file that plays the part of the player.
</source>
        <translation>Plays the visual novel in the game folder DIR, in its window, or headless
from an events file that plays the part of the player.
</translation>
    </message>
    <message>
        <source>Try &apos;polmea --help&apos; for more information.
</source>
        <translation>Try &apos;polmea --help&apos; for more information.
</translation>
    </message>
    <message>
        <source>--record is for the window; a headless run already reads its events</source>
        <translation>--record is for the window; a headless run already reads its events</translation>
    </message>
    <message>
        <source>--headless needs --events FILE, the events to run</source>
        <translation>--headless needs --events FILE, the events to run</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>unexpected word %1 (every option begins with --)</source>
        <translation>unexpected word %1 (every option begins with --)</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 the polmea developers
License GPL-3.0-or-later &lt;https://gnu.org/licenses/gpl.html&gt;
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</source>
        <translation>Copyright (C) 2026 the polmea developers
License GPL-3.0-or-later &lt;https://gnu.org/licenses/gpl.html&gt;
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</translation>
    </message>
    <message>
        <source>polmea-desktop.so is not installed beside polmea</source>
        <translation>polmea-desktop.so is not installed beside polmea</translation>
    </message>
    <message>
        <source>cannot open the window: %1</source>
        <translation>cannot open the window: %1</translation>
    </message>
</context>
</TS>
