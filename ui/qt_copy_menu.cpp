/*
 * Builds a new menu from kLinesMenu at each request and runs it until it closes; the chosen
 * entry's command goes to run.
 */
#include "ui/qt_copy_menu.h"

#include <QMenu>

namespace quillmere::ui {

void AddLinesMenu(QWidget* widget, std::function<void(const FormCommand&)> run) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [widget, run = std::move(run)](const QPoint& at) {
                         QMenu menu(widget);
                         menu.setObjectName(QStringLiteral("CopyMenu"));
                         for (const LinesMenuEntry& entry : kLinesMenu) {
                             QAction* action = menu.addAction(QString::fromLatin1(entry.Text));
                             const FormCommand command = entry.Command;
                             // Capturing run by reference works because it lives in the enclosing
                             // handler, while the action and this connection go with the menu when
                             // exec returns.
                             QObject::connect(action, &QAction::triggered, widget,
                                              [&run, command] { run(command); });
                         }
                         menu.exec(widget->mapToGlobal(at));
                     });
}

}  // namespace quillmere::ui
