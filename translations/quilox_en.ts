<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: cannot open a window: %2; run it in a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display server, for example with xvfb-run.</source>
        <translation>%1: cannot open a window: %2; run it in a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display server, for example with xvfb-run.</translation>
    </message>
    <message>
        <source>the platform &quot;%1&quot; cannot be started</source>
        <translation>the platform &quot;%1&quot; cannot be started</translation>
    </message>
    <message>
        <source>no display server answers at %1</source>
        <translation>no display server answers at %1</translation>
    </message>
    <message>
        <source> or </source>
        <translation> or </translation>
    </message>
    <message>
        <source>start full screen (F11 or Escape goes back to a window)</source>
        <translation>start full screen (F11 or Escape goes back to a window)</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>show this help and exit</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>show the version and exit</translation>
    </message>
    <message>
        <source>Usage: %1 [options]
Shows the picture feature about the fantasy RPG QUILOX1.

Options:
</source>
        <translation>Usage: %1 [options]
Shows the picture feature about the fantasy RPG QUILOX1.

Options:
</translation>
    </message>
    <message>
        <source>Qt&apos;s standard options, such as -platform NAME, are accepted too.
</source>
        <translation>Qt&apos;s standard options, such as -platform NAME, are accepted too.
</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unexpected value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;.</source>
        <translation>unexpected argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>no display is set (neither DISPLAY nor WAYLAND_DISPLAY)</source>
        <translation>no display is set (neither DISPLAY nor WAYLAND_DISPLAY)</translation>
    </message>
</context>
<context>
    <name>KeyWords</name>
    <message>
        <source>キー一覧</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>はたらき</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>全画面表示</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>ウィンドウ表示</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>選んだボタンを押す</source>
        <translation>Press the focused button</translation>
    </message>
    <message>
        <source>次のボタンを選ぶ</source>
        <translation>Focus the next button</translation>
    </message>
    <message>
        <source>前のボタンを選ぶ</source>
        <translation>Focus the previous button</translation>
    </message>
    <message>
        <source>全画面表示にする／戻す</source>
        <translation>Full screen, or back to the window</translation>
    </message>
    <message>
        <source>全画面表示から戻す</source>
        <translation>Leave full screen</translation>
    </message>
    <message>
        <source>拡大する</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>縮小する</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>元の大きさに戻す</source>
        <translation>Back to the original size</translation>
    </message>
    <message>
        <source>キー一覧を表示する</source>
        <translation>Show the list of keys</translation>
    </message>
    <message>
        <source>最初のページ</source>
        <translation>The first page</translation>
    </message>
    <message>
        <source>最後のページ</source>
        <translation>The last page</translation>
    </message>
    <message>
        <source>タイトルを閉じる</source>
        <translation>Close the title</translation>
    </message>
</context>
<context>
    <name>Lettering</name>
    <message>
        <source>font family &quot;%1&quot; is not installed; install the Debian package %2</source>
        <translation>font family &quot;%1&quot; is not installed; install the Debian package %2</translation>
    </message>
    <message>
        <source>font &quot;%1&quot; resolved to &quot;%2&quot;; install the Debian package %3</source>
        <translation>font &quot;%1&quot; resolved to &quot;%2&quot;; install the Debian package %3</translation>
    </message>
    <message>
        <source>cannot open font &quot;%1&quot;</source>
        <translation>cannot open font &quot;%1&quot;</translation>
    </message>
    <message>
        <source>font &quot;%1&quot; has no glyph for U+%2 in &quot;%3&quot;</source>
        <translation>font &quot;%1&quot; has no glyph for U+%2 in &quot;%3&quot;</translation>
    </message>
</context>
<context>
    <name>PageViewer</name>
    <message>
        <source>%1&#x3000;%2／%3ページ</source>
        <translation>%1, page %2 of %3</translation>
    </message>
</context>
<context>
    <name>PictureDrawer</name>
    <message>
        <source>quilox: pictures are shown scaled, not drawn at the screen&apos;s size: %1</source>
        <translation>quilox: pictures are shown scaled, not drawn at the screen&apos;s size: %1</translation>
    </message>
</context>
<context>
    <name>RunTimeError</name>
    <message>
        <source>subscript out of range</source>
        <translation>subscript out of range</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>quilox: run-time error %1: %2: %3</source>
        <translation>quilox: run-time error %1: %2: %3</translation>
    </message>
</context>
</TS>
