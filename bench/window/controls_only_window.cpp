// A third yardstick: the calculator's controls (the same kinds, number and places, in the
// window's font) with no text at all, ending after the first paint. It shows what Qt's controls
// cost by themselves, before any caption or number is drawn.

#include "quit_after_first_paint.h"

#include "app/common/fonts.h"
#include "app/sheet/window_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

using namespace threadcalc;
using namespace threadcalc::gui;

namespace {

QWidget* createControl(ControlKind kind, QWidget* parent) {
    switch (kind) {
    case ControlKind::Frame:
        return new QGroupBox(parent);
    case ControlKind::Label:
        return new QLabel(parent);
    case ControlKind::TextBox:
        return new QLineEdit(parent);
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        return combo;
    }
    case ControlKind::OptionButton:
        return new QRadioButton(parent);
    case ControlKind::CommandButton:
        return new QPushButton(parent);
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    registerSongStyleFonts();
    QWidget window;
    window.setWindowTitle(QStringLiteral("controls"));
    window.setFixedSize(twipsToPixels(kWindow.clientWidth), twipsToPixels(kWindow.clientHeight));
    QHash<QString, QWidget*> containers;
    for (const ControlSpec& spec : windowControls()) {
        const QString parentName =
            QString::fromUtf8(spec.parent.data(), static_cast<qsizetype>(spec.parent.size()));
        QWidget* parent = spec.parent.empty() ? &window : containers.value(parentName);
        QWidget* control = createControl(spec.kind, parent);
        control->setGeometry(twipsToPixels(spec.left), twipsToPixels(spec.top),
                             twipsToPixels(spec.width), twipsToPixels(spec.height));
        if (spec.kind == ControlKind::Frame)
            containers.insert(
                QString::fromUtf8(spec.name.data(), static_cast<qsizetype>(spec.name.size())),
                control);
    }
    bench::QuitAfterFirstPaint quit(window);
    window.show();
    return application.exec();
}
