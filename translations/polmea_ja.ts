<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>polmea::Messages</name>
    <message>
        <source>There is no home folder to keep the saves in (HOME is unset and the password database has none for this user). Saving will fail.</source>
        <translation>セーブを置くホームフォルダがありません（HOME が設定されておらず、パスワードデータベースにもこのユーザーのものがありません）。セーブはできません。</translation>
    </message>
    <message>
        <source>The game was not saved: %1. The slot keeps what it held.</source>
        <translation>セーブできませんでした: %1。スロットの内容は元のままです。</translation>
    </message>
    <message>
        <source>The settings could not be saved: %1.</source>
        <translation>設定を保存できませんでした: %1。</translation>
    </message>
    <message>
        <source>cannot enter the game folder %1: %2</source>
        <translation>ゲームのフォルダ %1 に入れません: %2</translation>
    </message>
    <message>
        <source>The game in %1 cannot start: %2: %3</source>
        <translation>%1 のゲームを開始できません: %2: %3</translation>
    </message>
    <message>
        <source>No font could be read, nor the game&apos;s font IPAGothic (Debian package fonts-ipafont-gothic): messages show no letters.</source>
        <translation>フォントを読み込めず、ゲームのフォント IPAGothic（Debian パッケージ fonts-ipafont-gothic）もありません。メッセージの文字は表示されません。</translation>
    </message>
    <message>
        <source>Without the game&apos;s font IPAGothic (Debian package fonts-ipafont-gothic), messages are drawn in %1; their letters may not fit the window.</source>
        <translation>ゲームのフォント IPAGothic（Debian パッケージ fonts-ipafont-gothic）がないため、メッセージを %1 で表示します。文字がウィンドウに収まらないことがあります。</translation>
    </message>
    <message>
        <source>The save files could not be made (%1). The game plays on; saving there will fail.</source>
        <translation>セーブファイルを作成できませんでした（%1）。ゲームはこのまま続きますが、そこへはセーブできません。</translation>
    </message>
    <message>
        <source>the save folder %1 cannot be made: %2</source>
        <translation>セーブフォルダ %1 を作成できません: %2</translation>
    </message>
    <message>
        <source>%1 is damaged (%2); it was moved aside as %3 and the settings start afresh.</source>
        <translation>%1 が壊れています（%2）。%3 という名前で別に残し、設定を初期状態に戻しました。</translation>
    </message>
    <message>
        <source>%1 is damaged (%2) and the settings start afresh.</source>
        <translation>%1 が壊れています（%2）。設定を初期状態に戻しました。</translation>
    </message>
    <message>
        <source>%1. The game goes on as it was.</source>
        <translation>ロードできませんでした: %1。ゲームはそのまま続きます。</translation>
    </message>
    <message>
        <source>%1 cannot be read: it does not exist</source>
        <translation>%1 を読み込めません: ファイルがありません</translation>
    </message>
    <message>
        <source>%1 cannot be read: it cannot be opened</source>
        <translation>%1 を読み込めません: ファイルを開けません</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>%1 is damaged: %2 bytes, a save holds %3</source>
        <translation>%1 が壊れています: %2 バイトしかありません（セーブデータは %3 バイト）</translation>
    </message>
    <message>
        <source>The saved game could not be rebuilt in full: %1.</source>
        <translation>セーブデータを完全には復元できませんでした: %1。</translation>
    </message>
    <message>
        <source>picture %1 (the background) is not in the picture archive</source>
        <translation>画像 %1（背景）が画像アーカイブにありません</translation>
    </message>
    <message>
        <source>picture %1 (character %2) is not in the picture archive</source>
        <translation>画像 %1（キャラクター%2）が画像アーカイブにありません</translation>
    </message>
    <message>
        <source>picture %1 (the mask of character %2) is not in the picture archive</source>
        <translation>画像 %1（キャラクター%2のマスク）が画像アーカイブにありません</translation>
    </message>
    <message>
        <source>the script position %1 lies outside the script, so the story starts again from its beginning</source>
        <translation>スクリプト位置 %1 がスクリプトの範囲外のため、物語を最初からやり直します</translation>
    </message>
    <message>
        <source>sound file not found: %1</source>
        <translation>サウンドファイルが見つかりません: %1</translation>
    </message>
    <message>
        <source>cannot play the sound file %1: %2</source>
        <translation>サウンドファイル %1 を再生できません: %2</translation>
    </message>
    <message>
        <source>script.dat: cannot open</source>
        <translation>script.dat を開けません</translation>
    </message>
    <message>
        <source>flag index %1 out of range at script position %2</source>
        <translation>スクリプト位置 %2 でフラグ番号 %1 が範囲外です</translation>
    </message>
    <message>
        <source>script position %1 out of range at script position %2</source>
        <translation>スクリプト位置 %2 で移動先のスクリプト位置 %1 が範囲外です</translation>
    </message>
    <message>
        <source>call stack depth %1 out of range at script position %2</source>
        <translation>スクリプト位置 %2 で呼び出しの深さ %1 が範囲外です</translation>
    </message>
    <message>
        <source>Choice %1 has no lines to choose from; the story goes on without a choice.</source>
        <translation>選択肢 %1 には選べる行がありません。選ばずに物語を進めます。</translation>
    </message>
    <message>
        <source>Message %1 cannot be shown: %2.</source>
        <translation>メッセージ %1 を表示できません: %2。</translation>
    </message>
    <message>
        <source>The translation of message %1 %2; the original is shown.</source>
        <translation>メッセージ %1 の翻訳が合わないため（%2）、原文を表示します。</translation>
    </message>
    <message>
        <source>Picture %1 cannot be shown: %2.</source>
        <translation>画像 %1 を表示できません: %2。</translation>
    </message>
    <message>
        <source>the picture archive Data.ifc cannot be opened</source>
        <translation>画像アーカイブ Data.ifc を開けません</translation>
    </message>
    <message>
        <source>the picture archive Data.ifc cannot be read</source>
        <translation>画像アーカイブ Data.ifc を読み込めません</translation>
    </message>
    <message>
        <source>its data lies past the end of the picture archive Data.ifc</source>
        <translation>データが画像アーカイブ Data.ifc の終わりを越えています</translation>
    </message>
    <message>
        <source>The translation&apos;s picture %1 cannot be read; the original is shown.</source>
        <translation>翻訳の画像 %1 を読み込めないため、元の画像を表示します。</translation>
    </message>
    <message>
        <source>The translation&apos;s picture %1 is %2x%3, where picture %4 is %5x%6; the original is shown.</source>
        <translation>翻訳の画像 %1 は %2x%3 で、画像 %4 の %5x%6 と大きさが違うため、元の画像を表示します。</translation>
    </message>
    <message>
        <source>There is no translation pack &quot;%1&quot; (looked for %2); the game is shown in its own language.</source>
        <translation>翻訳パック「%1」がありません（%2 を探しました）。ゲームを元の言語で表示します。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot name a translation pack (letters, digits, - and _ only); the game is shown in its own language.</source>
        <translation>「%1」は翻訳パックの名前に使えません（英字、数字、- と _ のみ）。ゲームを元の言語で表示します。</translation>
    </message>
    <message>
        <source>%1:%2: &quot;%3&quot; is not a key=value line; it is ignored.</source>
        <translation>%1:%2: 「%3」は key=value の行ではないため、無視します。</translation>
    </message>
    <message>
        <source>%1:%2: layout is full-width or half-width, not &quot;%3&quot;; full-width is used.</source>
        <translation>%1:%2: layout は full-width か half-width で、「%3」ではありません。full-width を使います。</translation>
    </message>
    <message>
        <source>%1:%2: the font &quot;%3&quot; is not installed; the game&apos;s font is used.</source>
        <translation>%1:%2: フォント「%3」がインストールされていないため、ゲームのフォントを使います。</translation>
    </message>
    <message>
        <source>The translation file %1 cannot be read (%2); the original texts are shown instead.</source>
        <translation>翻訳ファイル %1 を読み込めません（%2）。代わりに原文を表示します。</translation>
    </message>
    <message>
        <source>The translation file %1 cannot be read (%2, and %3 more); the original texts are shown instead.</source>
        <translation>翻訳ファイル %1 を読み込めません（%2、ほか %3 件）。代わりに原文を表示します。</translation>
    </message>
    <message>
        <source>cannot open</source>
        <translation>開けません</translation>
    </message>
    <message>
        <source>cannot read</source>
        <translation>読み込めません</translation>
    </message>
    <message>
        <source>shorter than %1 bytes</source>
        <translation>%1 バイトに足りません</translation>
    </message>
    <message>
        <source>range past the end of the file</source>
        <translation>範囲がファイルの終わりを越えています</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>書き込めません: %1</translation>
    </message>
</context>
<context>
    <name>polmea::Texts</name>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ＯＫ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>polmea is already running; its window is brought to the front</source>
        <translation>ポルメアはもう動いています。そのウィンドウを前に出します</translation>
    </message>
    <message>
        <source>polmea is already running, showing the game in %1; its window is brought to the front</source>
        <translation>ポルメアはもう動いています（%1 のゲーム）。そのウィンドウを前に出します</translation>
    </message>
    <message>
        <source>polmea is already running, showing the game in %1 (not %2); its window is brought to the front</source>
        <translation>ポルメアはもう動いています（%1 のゲームで、%2 ではありません）。そのウィンドウを前に出します</translation>
    </message>
    <message>
        <source>Screenshot saved: %1</source>
        <translation>スクリーンショットを保存しました: %1</translation>
    </message>
    <message>
        <source>No screenshot: %1</source>
        <translation>スクリーンショットを保存できません: %1</translation>
    </message>
    <message>
        <source>Scale %1 does not fit this screen: shown at %2</source>
        <translation>%1倍は画面に収まらないため %2倍で表示します</translation>
    </message>
    <message>
        <source>Overwrite slot %1?</source>
        <translation>スロット%1に上書きしますか？</translation>
    </message>
    <message>
        <source>Load slot %1? The game in progress is lost.</source>
        <translation>スロット%1をロードしますか？ 進行中のゲームは失われます。</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Messages read so far</source>
        <translation>これまでのメッセージ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Click to hear the voice again</source>
        <translation>クリックで音声をもう一度</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Text speed</source>
        <translation>文字の速さ</translation>
    </message>
    <message>
        <source>Auto-forward</source>
        <translation>オートモード</translation>
    </message>
    <message>
        <source>Auto-forward delay</source>
        <translation>オートモードの待ち時間</translation>
    </message>
    <message>
        <source>Music volume</source>
        <translation>音楽の音量</translation>
    </message>
    <message>
        <source>Effects volume</source>
        <translation>効果音の音量</translation>
    </message>
    <message>
        <source>Voices volume</source>
        <translation>音声の音量</translation>
    </message>
    <message>
        <source>Volume of all</source>
        <translation>全体の音量</translation>
    </message>
    <message>
        <source>Skip read text only</source>
        <translation>既読スキップ</translation>
    </message>
    <message>
        <source>Ask before overwriting or loading a save</source>
        <translation>上書き・ロードの前に確認する</translation>
    </message>
    <message>
        <source>Read the screen aloud (V)</source>
        <translation>画面を読み上げる (V)</translation>
    </message>
    <message>
        <source>Read voiced lines aloud too</source>
        <translation>音声付きの台詞も読み上げる</translation>
    </message>
    <message>
        <source>cannot write the recording %1</source>
        <translation>記録ファイル %1 を書き込めません</translation>
    </message>
    <message>
        <source>cannot keep a single instance (%1)</source>
        <translation>二重起動を防げません（%1）</translation>
    </message>
    <message>
        <source>no gamepads: %1</source>
        <translation>ゲームパッドを使えません: %1</translation>
    </message>
</context>
</TS>
