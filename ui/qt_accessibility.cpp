/*
 * Gives Qt's accessibility layer an interface for each kind of component on the form.
 * InstallAccessibleComponents registers CreateAccessible as a factory, which picks the interface
 * by the widget's type and, for a panel, by its role. The interfaces keep no copy of text or state
 * but ask the widget each time, so they cannot go stale. NotifyCaptionChange is the other
 * direction: it pushes a change to a reader, which may then query the interface, so the widget
 * must already hold its new caption when it is called.
 */
#include "ui/qt_accessibility.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QWidget>

#include "ui/qt_accelerator_label.h"
#include "ui/qt_accelerator_text.h"
#include "ui/qt_bevel_panel.h"
#include "ui/qt_main_form.h"
#include "ui/qt_picture.h"
#include "ui/qt_speed_button.h"

namespace quillmere::ui {
namespace {

// A caption that reads as it is shown, as the name and as the text, so that
// a reader may take either.
class CaptionAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    using CaptionOf = const QString& (*)(const QWidget*);

    // The function pointer lets one class serve both labels and caption strips, which share no
    // caption method in a common base.
    CaptionAccessible(QWidget* widget, CaptionOf caption)
        : QAccessibleWidget(widget, QAccessible::StaticText), caption_(caption) {}

    // The area inside a panel's edge is no object of its own for a reader:
    // the lines belong to the panel.
    QAccessibleInterface* parent() const override {
        QWidget* area = widget()->parentWidget();
        auto* panel = area != nullptr ? dynamic_cast<BevelPanel*>(area->parentWidget()) : nullptr;
        // Mirrors PanelAccessible, which lists the area's children as the panel's own. Both sides
        // must agree, or a reader going down to a line and back up would land on a different
        // object.
        if (panel != nullptr && panel->ClientArea() == area) {
            return QAccessible::queryAccessibleInterface(panel);
        }
        return QAccessibleWidget::parent();
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? Shown() : QAccessibleWidget::text(kind);
    }

    // Qt finds the text interface only through this call. The cast must name the base, because
    // with two bases its address differs from that of the object and the result is a bare void
    // pointer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // Static text: no selection and no caret to speak of.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override {
        const QString shown = Shown();
        const auto start = std::clamp<qsizetype>(startOffset, 0, shown.size());
        // A negative end means up to the end of the text, and an end before the start gives an
        // empty string. With "Size", offsets 1 and 9 give "ize", while 3 and 1 give nothing.
        const auto end =
            endOffset < 0 ? shown.size() : std::clamp<qsizetype>(endOffset, start, shown.size());
        return shown.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // Reports the whole text as a single run without attributes, whichever offset is asked about.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    // Worked out anew on each call, so the name, the text and the character count agree with the
    // caption of the moment.
    QString Shown() const { return ShownText(caption_(widget())); }

    CaptionOf caption_;
};

// A panel whose children are read top to bottom, as they are seen, and
// whose edge area, if it has one, is passed over.
class PanelAccessible : public QAccessibleWidget {
  public:
    explicit PanelAccessible(BevelPanel* panel)
        : QAccessibleWidget(panel, panel->AccessibleRole()) {}

    // Count, child and index all go through Children, so they share one order; changing the order
    // in just one of them would break a reader's navigation.
    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children[index])
                   : nullptr;
    }

    // Compares the widget behind the interface, not the interface pointer. A widget that is not
    // among the children gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? static_cast<int>(Children().indexOf(child->object())) : -1;
    }

  private:
    QList<QWidget*> Children() const {
        const auto* panel = static_cast<const BevelPanel*>(widget());
        // Direct children only: anything deeper is reported by the child that holds it.
        QList<QWidget*> children =
            panel->ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // A panel that is its own client area keeps Qt's child order; only one with a separate
        // area is sorted by height on screen.
        if (panel->ClientArea() == panel) {
            return children;
        }
        // Labels created at y 26, 0 and 13 are read as 0, 13, 26. The stable sort keeps child
        // order where y is equal, as before the labels are placed.
        std::stable_sort(children.begin(), children.end(),
                         [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        return children;
    }
};

// Down or up, with the press that a reader can also make itself.
class SpeedButtonAccessible : public QAccessibleWidget {
  public:
    explicit SpeedButtonAccessible(SpeedButton* button)
        : QAccessibleWidget(button, QAccessible::PushButton) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? Button()->text() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        // Pressed follows the checked state, so it means that the button stays down, not that the
        // mouse is holding it.
        state.pressed = Button()->isChecked();
        return state;
    }

    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }

    // Both action names lead to the form's click handler, with no pointer events involved. A
    // button whose top-level window is not a TForm1 ignores the action.
    void doAction(const QString& action) override {
        auto* form = dynamic_cast<TForm1*>(Button()->window());
        if (form != nullptr && (action == pressAction() || action == toggleAction())) {
            form->SpeedButton1Click(Button());
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    SpeedButton* Button() const { return static_cast<SpeedButton*>(widget()); }
};

// Goes by the C++ type and leaves the class name unused, since a widget without its own
// meta-object, such as AcceleratorLabel, carries its base's name. Returning null leaves the object
// to Qt's other factories.
QAccessibleInterface* CreateAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (dynamic_cast<AcceleratorLabel*>(widget) != nullptr) {
        return new CaptionAccessible(widget, [](const QWidget* label) -> const QString& {
            return static_cast<const AcceleratorLabel*>(label)->Caption();
        });
    }
    if (auto* panel = dynamic_cast<BevelPanel*>(widget)) {
        // The role separates two uses of one class: a strip that is itself a caption, and a panel
        // that holds other components.
        if (panel->AccessibleRole() == QAccessible::StaticText) {
            return new CaptionAccessible(widget, [](const QWidget* strip) -> const QString& {
                return static_cast<const BevelPanel*>(strip)->Caption();
            });
        }
        return new PanelAccessible(panel);
    }
    if (auto* button = dynamic_cast<SpeedButton*>(widget)) {
        return new SpeedButtonAccessible(button);
    }
    if (dynamic_cast<Picture*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    }
    if (dynamic_cast<TForm1*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleComponents() {
    // A function's static is initialised once, so later calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateAccessible);
        return true;
    }();
    (void)installed;
}

void NotifyCaptionChange(QWidget* component, const QString& before, const QString& after) {
    if (!QAccessible::isActive()) {
        return;
    }
    // Compares what is shown, not the raw captions, so a change that alters only the marks is not
    // announced.
    const QString removed = ShownText(before);
    const QString inserted = ShownText(after);
    if (removed == inserted) {
        return;
    }
    // The old text is removed and the new inserted at offset 0, as one whole replacement. The name
    // event follows because the same text also serves as the component's name.
    QAccessibleTextUpdateEvent text(component, 0, removed, inserted);
    QAccessible::updateAccessibility(&text);
    QAccessibleEvent name(component, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

}  // namespace quillmere::ui
