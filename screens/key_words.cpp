/*
 * Turns a screen's key rows into the words its key list shows. list gives the title and headings,
 * and meaning picks a row's words by what the row does. shared holds the words for the rows every
 * screen has and for the view actions.
 */
#include "screens/key_words.h"

#include "screens/drawn_names.h"

#include "formkit/control_array.h"
#include "formkit/presentation.h"

namespace quilox {

KeyListWords KeyWords::list()
{
    return {tr("キー一覧"), tr("キー"), tr("はたらき")};
}

QString KeyWords::meaning(const KeyBinding &row, const ControlArray *buttons)
{
    switch (row.does) {
    case KeyDoes::Press:
        // A Press row names a button only when the screen has a button array and the row's index
        // lies within it. Otherwise the row gets an empty string.
        if (!buttons || row.button < 0 || row.button >= buttons->count())
            return {};
        return drawnButtonName((*buttons)[row.button].definition().picture);
    case KeyDoes::Act:
        return tr(row.words);
    case KeyDoes::PressFocused:
    case KeyDoes::FocusNext:
    case KeyDoes::FocusPrevious:
    case KeyDoes::View:
        break;
    }
    return shared(row);
}

QString KeyWords::view(bool fullScreen)
{
    return fullScreen ? tr("全画面表示") : tr("ウィンドウ表示");
}

QString KeyWords::shared(const KeyBinding &row)
{
    switch (row.does) {
    case KeyDoes::PressFocused:
        return tr("選んだボタンを押す");
    case KeyDoes::FocusNext:
        return tr("次のボタンを選ぶ");
    case KeyDoes::FocusPrevious:
        return tr("前のボタンを選ぶ");
    case KeyDoes::Press:
    case KeyDoes::Act:
        return {};
    case KeyDoes::View:
        break;
    }
    // Only View rows get this far, and their words come from the view action they carry.
    switch (row.view) {
    case ViewAction::ToggleFullScreen:
        return tr("全画面表示にする／戻す");
    case ViewAction::LeaveFullScreen:
        return tr("全画面表示から戻す");
    case ViewAction::ZoomIn:
        return tr("拡大する");
    case ViewAction::ZoomOut:
        return tr("縮小する");
    case ViewAction::ZoomReset:
        return tr("元の大きさに戻す");
    case ViewAction::ShowKeys:
        return tr("キー一覧を表示する");
    }
    return {};
}

} // namespace quilox
