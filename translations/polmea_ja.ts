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
</context>
</TS>
