/*
 * Converts the text once and hands it to the application's clipboard, so a QGuiApplication must
 * exist before the call.
 */
#include "ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace quillmere::ui {

void CopyToClipboard(const std::string& utf8) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = QString::fromStdString(utf8);
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection()) {
        clipboard->setText(text, QClipboard::Selection);
    }
}

}  // namespace quillmere::ui
