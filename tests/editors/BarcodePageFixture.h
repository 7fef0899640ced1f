#pragma once
#include "EditorForms.h"
#include "HexBox.h"
#include "MultiRowTab.h"
#include "SettingsFile.h"
#include "TestApp.h"
#include "frmBarcode.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace hvx::test {

// The barcode page as the program creates it, shown and active, on a TestApp whose image
// holds `image`.
struct BarcodePage {
    TestApp t;
    frmBarcode* page = nullptr;

    explicit BarcodePage(const SettingsImage& image = {}) {
        t.state().SettingCells = image;
        registerEditorForms(t.app().forms);
        page = t.app().forms.get<frmBarcode>(QStringLiteral("frmBarcode"));
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page));
    }

    AppState& state() { return t.state(); }
    SettingsImage& cells() { return t.state().SettingCells; }

    // The user picks a tab.
    void showTab(int tab) { QTest::mouseClick(page->SSTab1, Qt::LeftButton, {}, page->SSTab1->tabRect(tab).center()); }
    void accept(int tab) { page->Command1[tab]->click(); }
    void pressDefault(int tab, MsgAnswer answer) {
        t.dialogs.answers.push_back(answer);
        page->Command2[tab]->click();
    }

    // What every control of a tab shows: checked state, text, enabled.
    QStringList snapshot(int tab) const {
        QStringList s;
        for (QWidget* w : page->SSTab1->page(tab)->findChildren<QWidget*>()) {
            QString v = w->objectName() + (w->isEnabled() ? " on" : " off");
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) v += b->isChecked() ? " x" : " -";
            if (auto* e = qobject_cast<QLineEdit*>(w)) v += " '" + e->text() + "'";
            s << v;
        }
        return s;
    }
};

// The shipped factory defaults.
inline SettingsImage defaultMagImage() {
    AppState s;
    if (!LoadDefaultSettings(s, QFileInfo(shippedDefaultMag()).path())) qFatal("Default.mag not readable");
    return s.SettingCells;
}

// An image in which every cell holds a different mixture of bits.
inline SettingsImage patternImage(int seed = 0) {
    SettingsImage img;
    for (int i = 0; i < SettingsImage::SettingCount; ++i) img.set(i, (i * 149 + 83 + seed * 71) & 0xFF);
    return img;
}

// Compares the setting cells of two images, naming the first cell that differs.
inline void compareImages(const SettingsImage& actual, const SettingsImage& expected) {
    for (int c = 0; c < SettingsImage::SettingCount; ++c)
        QVERIFY2(actual[c] == expected[c],
                 qPrintable(QStringLiteral("cell %1: %2 instead of %3").arg(c).arg(actual[c], 2, 16).arg(expected[c], 2, 16)));
}

// Types text into a box as key presses, as the keyboard does.
inline void typeInto(QWidget* box, const QString& text) {
    for (QChar c : text) {
        const int key = c == QLatin1Char('\b') ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

} // namespace hvx::test
