<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>&apos;%1&apos; の後に値がありません。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>&apos;%1&apos; は値を取りません。</translation>
    </message>
</context>
<context>
    <name>polmea::CommandLine</name>
    <message>
        <source>--tick-ms takes a number of milliseconds from 1 to 1000</source>
        <translation>--tick-ms にはミリ秒の数（1 から 1000）を指定します</translation>
    </message>
    <message>
        <source>--scale takes 1, 2 or 3</source>
        <translation>--scale には 1、2、3 のどれかを指定します</translation>
    </message>
    <message>
        <source>--max-ticks takes a number of ticks from 1 to 2147483648</source>
        <translation>--max-ticks にはティック数（1 から 2147483648）を指定します</translation>
    </message>
    <message>
        <source>--skip-read-only takes on or off</source>
        <translation>--skip-read-only には on か off を指定します</translation>
    </message>
    <message>
        <source>the game folder (SCRIPT.DAT, DATA.IFC, MESSAGE.*, Sound/,
Voice/); without it, the folder of the program when it
holds a game, otherwise the demo game</source>
        <translation>ゲームのフォルダ（SCRIPT.DAT、DATA.IFC、MESSAGE.*、
Sound/、Voice/）。省略すると、ゲームがあれば
プログラムのフォルダ、なければデモのゲーム</translation>
    </message>
    <message>
        <source>the folder of the saves and the settings instead of the
game folder (or of the per-user folder, where the game
folder is not yours to write); relative to where polmea
was started</source>
        <translation>セーブと設定を置くフォルダ（ゲームのフォルダ、または
ゲームのフォルダに書き込めないときのユーザーごとの
フォルダの代わり）。polmea を起動した場所からの相対パス</translation>
    </message>
    <message>
        <source>the tick period in milliseconds, 1 to 1000 (default 16)</source>
        <translation>ティックの周期（ミリ秒、1 から 1000、既定は 16）</translation>
    </message>
    <message>
        <source>the window at N times the picture&apos;s size, 1 to 3; kept
for the next start (Alt+1, Alt+2, Alt+3 in the window)</source>
        <translation>ウィンドウを画像の N 倍（1 から 3）の大きさにします。
次回の起動にも引き継ぎます（ウィンドウでは Alt+1、
Alt+2、Alt+3）</translation>
    </message>
    <message>
        <source>write what the player does as an events file that
--headless --events FILE replays to the same state; the
window&apos;s own state and picture at the end go beside it
(FILE.desktop.json, FILE.desktop.png), the replay&apos;s to
FILE.state.json and FILE.png; no sound while recording</source>
        <translation>プレイヤーの操作をイベントファイルに書き出します。
--headless --events FILE で再生すると同じ状態になります。
終了時のウィンドウの状態と画像はその隣
（FILE.desktop.json、FILE.desktop.png）に、再生の
ものは FILE.state.json と FILE.png に。記録中は音なし</translation>
    </message>
    <message>
        <source>skipping stops at the first message never shown before
on this computer (off unless set; kept for the next start;
Alt+S in the window)</source>
        <translation>スキップをこのコンピューターで一度も表示していない
最初のメッセージで止めます（既定はオフ。次回の起動にも
引き継ぎます。ウィンドウでは Alt+S）</translation>
    </message>
    <message>
        <source>show the game in the translation pack translations/LANG/
of the game folder (or of the user&apos;s data folder); in
the window, without it, the pack the settings keep</source>
        <translation>ゲームのフォルダ（またはユーザーのデータフォルダ）の
翻訳パック translations/LANG/ でゲームを表示します。
ウィンドウでは、省略すると設定に残したパック</translation>
    </message>
    <message>
        <source>no window and no sound device, on a virtual clock</source>
        <translation>ウィンドウもサウンドデバイスも使わず、仮想の時計で動かします</translation>
    </message>
    <message>
        <source>the events to run headless: a file or a pipe, one event a
line (see --help-events)</source>
        <translation>ヘッドレスで実行するイベント：ファイルかパイプで、
1 行に 1 イベント（--help-events を参照）</translation>
    </message>
    <message>
        <source>headless: an events file that asks for more ticks, or a
run that reaches them, is an error (default 1000000)</source>
        <translation>ヘッドレス：これより多いティックを求めるイベント
ファイルや、ここまで達した実行はエラー（既定は 1000000）</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>このヘルプを表示して終了します</translation>
    </message>
    <message>
        <source>list the events a headless run reads, and exit</source>
        <translation>ヘッドレス実行で読むイベントの一覧を表示して終了します</translation>
    </message>
    <message>
        <source>the keys and gamepad buttons as a Markdown table, and exit</source>
        <translation>キーとゲームパッドのボタンを Markdown の表にして終了します</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>バージョンを表示して終了します</translation>
    </message>
    <message>
        <source>
A right-click on the picture opens the game&apos;s menu. The keys and gamepad
buttons in the window:
</source>
        <translation>
画像を右クリックするとゲームのメニューが開きます。ウィンドウでの
キーとゲームパッドのボタン：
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
終了ステータス：ゲームが正常に終わったとき 0（ヘッドレスでは、すべての
イベントが実行され、すべての期待が満たされたとき）。ゲームを開始できない
とき、またはイベント、セーブ、期待のどれかが失敗したとき 1。コマンドライン
の誤り、またはイベントファイルがファイルでもパイプでもない、読めない、
分けられない行や 64 KiB を超える行があるとき 2。
</translation>
    </message>
    <message>
        <source>Plays the visual novel in the game folder DIR, in its window, or headless
from an events file that plays the part of the player.
</source>
        <translation>ゲームのフォルダ DIR のビジュアルノベルを、ウィンドウで、またはプレイヤーの
代わりをするイベントファイルに従ってヘッドレスで遊びます。
</translation>
    </message>
    <message>
        <source>Try &apos;polmea --help&apos; for more information.
</source>
        <translation>詳しくは &apos;polmea --help&apos; を実行してください。
</translation>
    </message>
    <message>
        <source>--record is for the window; a headless run already reads its events</source>
        <translation>--record はウィンドウ用です。ヘッドレス実行はもともとイベントを読みます</translation>
    </message>
    <message>
        <source>--headless needs --events FILE, the events to run</source>
        <translation>--headless には --events FILE（実行するイベント）が必要です</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>不明なオプション %1 です</translation>
    </message>
    <message>
        <source>unexpected word %1 (every option begins with --)</source>
        <translation>余分な語 %1 があります（オプションはどれも -- で始まります）</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 the polmea developers
License GPL-3.0-or-later &lt;https://gnu.org/licenses/gpl.html&gt;
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</source>
        <translation>Copyright (C) 2026 the polmea developers
ライセンス GPL-3.0-or-later &lt;https://gnu.org/licenses/gpl.html&gt;
これはフリーソフトウェアです。自由に変更・再配布できます。
法律で許される範囲で、一切の保証はありません。
</translation>
    </message>
    <message>
        <source>polmea-desktop.so is not installed beside polmea</source>
        <translation>polmea-desktop.so が polmea と同じ場所にインストールされていません</translation>
    </message>
    <message>
        <source>cannot open the window: %1</source>
        <translation>ウィンドウを開けません: %1</translation>
    </message>
</context>
</TS>
