#include "ui/qt_copy_menu.h"

#include <QMenu>

namespace quillmere::ui {

void AddCopyMenu(QWidget* widget, std::function<void()> copy) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [widget, copy = std::move(copy)](const QPoint& at) {
                         QMenu menu(widget);
                         menu.setObjectName(QStringLiteral("CopyMenu"));
                         QAction* action = menu.addAction(QStringLiteral("Copy"));
                         if (menu.exec(widget->mapToGlobal(at)) == action) {
                             copy();
                         }
                     });
}

}  // namespace quillmere::ui
