<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: cannot open a window: %2; run it in a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display server, for example with xvfb-run.</source>
        <translation>%1: ウィンドウを開けません: %2。デスクトップのセッションで起動するか、DISPLAY (X11) または WAYLAND_DISPLAY (Wayland) に動いているディスプレイサーバーを設定してください (たとえば xvfb-run で)。</translation>
    </message>
    <message>
        <source>the platform &quot;%1&quot; cannot be started</source>
        <translation>プラットフォーム「%1」を起動できません</translation>
    </message>
    <message>
        <source>no display server answers at %1</source>
        <translation>%1 のディスプレイサーバーが応答しません</translation>
    </message>
    <message>
        <source> or </source>
        <translation> または </translation>
    </message>
    <message>
        <source>start full screen (F11 or Escape goes back to a window)</source>
        <translation>全画面表示で始める (F11 か Escape でウィンドウに戻る)</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>このヘルプを表示して終わる</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>バージョンを表示して終わる</translation>
    </message>
    <message>
        <source>Usage: %1 [options]
Shows the picture feature about the fantasy RPG QUILOX1.

Options:
</source>
        <translation>使い方: %1 [オプション]
ファンタジーRPG QUILOX1 の特集を絵で見せます。

オプション:
</translation>
    </message>
    <message>
        <source>Qt&apos;s standard options, such as -platform NAME, are accepted too.
</source>
        <translation>-platform NAME など、Qt の標準のオプションも使えます。
</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>&apos;%1&apos; というオプションはありません。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>&apos;%1&apos; に値は付けられません。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>&apos;%1&apos; の後に値がありません。</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>余計な引数 &apos;%1&apos; があります。</translation>
    </message>
    <message>
        <source>no display is set (neither DISPLAY nor WAYLAND_DISPLAY)</source>
        <translation>ディスプレイが設定されていません (DISPLAY も WAYLAND_DISPLAY もありません)</translation>
    </message>
</context>
<context>
    <name>KeyWords</name>
    <message>
        <source>キー一覧</source>
        <translation>キー一覧</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>はたらき</source>
        <translation>はたらき</translation>
    </message>
    <message>
        <source>全画面表示</source>
        <translation>全画面表示</translation>
    </message>
    <message>
        <source>ウィンドウ表示</source>
        <translation>ウィンドウ表示</translation>
    </message>
    <message>
        <source>選んだボタンを押す</source>
        <translation>選んだボタンを押す</translation>
    </message>
    <message>
        <source>次のボタンを選ぶ</source>
        <translation>次のボタンを選ぶ</translation>
    </message>
    <message>
        <source>前のボタンを選ぶ</source>
        <translation>前のボタンを選ぶ</translation>
    </message>
    <message>
        <source>全画面表示にする／戻す</source>
        <translation>全画面表示にする／戻す</translation>
    </message>
    <message>
        <source>全画面表示から戻す</source>
        <translation>全画面表示から戻す</translation>
    </message>
    <message>
        <source>拡大する</source>
        <translation>拡大する</translation>
    </message>
    <message>
        <source>縮小する</source>
        <translation>縮小する</translation>
    </message>
    <message>
        <source>元の大きさに戻す</source>
        <translation>元の大きさに戻す</translation>
    </message>
    <message>
        <source>キー一覧を表示する</source>
        <translation>キー一覧を表示する</translation>
    </message>
    <message>
        <source>最初のページ</source>
        <translation>最初のページ</translation>
    </message>
    <message>
        <source>最後のページ</source>
        <translation>最後のページ</translation>
    </message>
    <message>
        <source>タイトルを閉じる</source>
        <translation>タイトルを閉じる</translation>
    </message>
</context>
<context>
    <name>Lettering</name>
    <message>
        <source>font family &quot;%1&quot; is not installed; install the Debian package %2</source>
        <translation>フォントファミリー「%1」がインストールされていません。Debian パッケージ %2 をインストールしてください</translation>
    </message>
    <message>
        <source>font &quot;%1&quot; resolved to &quot;%2&quot;; install the Debian package %3</source>
        <translation>フォント「%1」の代わりに「%2」が使われます。Debian パッケージ %3 をインストールしてください</translation>
    </message>
    <message>
        <source>cannot open font &quot;%1&quot;</source>
        <translation>フォント「%1」を開けません</translation>
    </message>
    <message>
        <source>font &quot;%1&quot; has no glyph for U+%2 in &quot;%3&quot;</source>
        <translation>フォント「%1」には「%3」の U+%2 の字形がありません</translation>
    </message>
</context>
<context>
    <name>PageViewer</name>
    <message>
        <source>%1&#x3000;%2／%3ページ</source>
        <translation>%1&#x3000;%2／%3ページ</translation>
    </message>
</context>
<context>
    <name>PictureDrawer</name>
    <message>
        <source>quilox: pictures are shown scaled, not drawn at the screen&apos;s size: %1</source>
        <translation>quilox: 絵を画面の大きさに描かず、拡大縮小して表示します: %1</translation>
    </message>
</context>
<context>
    <name>RunTimeError</name>
    <message>
        <source>subscript out of range</source>
        <translation>インデックスが有効範囲にありません</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>不明なエラー</translation>
    </message>
    <message>
        <source>quilox: run-time error %1: %2: %3</source>
        <translation>quilox: 実行時エラー %1: %2: %3</translation>
    </message>
</context>
</TS>
