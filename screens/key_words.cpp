#include "screens/key_words.h"

#include "formkit/presentation.h"

namespace quilox {

KeyListWords keyListWords()
{
    return {QStringLiteral("キー一覧"), QStringLiteral("キー"), QStringLiteral("はたらき")};
}

QString sharedKeyMeaning(const KeyBinding &row)
{
    switch (row.does) {
    case KeyDoes::PressFocused:
        return QStringLiteral("選んだボタンを押す");
    case KeyDoes::FocusNext:
        return QStringLiteral("次のボタンを選ぶ");
    case KeyDoes::FocusPrevious:
        return QStringLiteral("前のボタンを選ぶ");
    case KeyDoes::Press:
    case KeyDoes::Act:
        return {};
    case KeyDoes::View:
        break;
    }
    switch (static_cast<ViewAction>(row.index)) {
    case ViewAction::ToggleFullScreen:
        return QStringLiteral("全画面表示にする／戻す");
    case ViewAction::LeaveFullScreen:
        return QStringLiteral("全画面表示から戻す");
    case ViewAction::ZoomIn:
        return QStringLiteral("拡大する");
    case ViewAction::ZoomOut:
        return QStringLiteral("縮小する");
    case ViewAction::ZoomReset:
        return QStringLiteral("元の大きさに戻す");
    case ViewAction::ShowKeys:
        return QStringLiteral("キー一覧を表示する");
    }
    return {};
}

} // namespace quilox
