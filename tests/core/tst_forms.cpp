/*
 * Tests the form registry: a form is built on the first get() and only once, a closed form comes
 * back with fresh controls but the same per-name fields, an unknown or self-unloading form gives
 * null, and endNow() closes every window. frmProbe counts its loads in g_loads and keeps a press
 * count in the registry's fields for its name; frmSelfUnload unloads itself during its load.
 */
#include "TestApp.h"

#include <QLabel>
#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

// Data the registry keeps per form name, which outlives any one window of that name.
struct ProbeFields {
    int presses = 0;
};

// Counts Form_Load calls across all frmProbe windows; tests reset it before registering the form.
int g_loads = 0;

class frmProbe : public Form {
    Q_OBJECT
public:
    explicit frmProbe(QWidget* parent = nullptr) : Form(QStringLiteral("frmProbe"), parent) {
        label = new QLabel(QStringLiteral("fresh"), this);
    }
    void Form_Load() override {
        ++g_loads;
        app().state.BusyGuard = 0;
    }
    // Looks the fields up by name, so a new window of the same name finds the count left by the
    // old one.
    ProbeFields& fields() { return app().forms.fields<ProbeFields>(QStringLiteral("frmProbe")); }
    QLabel* label;
};

class frmSelfUnload : public Form {
    Q_OBJECT
public:
    frmSelfUnload() : Form(QStringLiteral("frmSelfUnload")) {}
    // Unloading inside Form_Load makes get() return null for this form.
    void Form_Load() override { unloadForm(); }
};

} // namespace

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void stateStartsWithInitialValues() {
        TestApp t;
        const AppState& s = t.state();
        QVERIFY(!s.SettingsModified);
        QVERIFY(s.Rs232Mode);
        QCOMPARE(s.CommPortNumber, 1);
        QVERIFY(!s.LoggedIn);
        QCOMPARE(s.LoginPassword, QByteArray("        "));
        QCOMPARE(s.BusyGuard, 0);
        QCOMPARE(s.MenuItemIndex, 0);
        QVERIFY(s.PadValue.isEmpty());
        QVERIFY(s.AckFrame.isEmpty());
    }

    void createdOnFirstReferenceAndOnlyOnce() {
        TestApp t;
        g_loads = 0;
        t.app().forms.registerForm("frmProbe", [] { return new frmProbe; });
        QVERIFY(!t.app().forms.isLoaded("frmProbe"));
        auto* a = t.app().forms.get<frmProbe>("frmProbe");
        QVERIFY(a);
        QCOMPARE(g_loads, 1);
        auto* b = t.app().forms.get<frmProbe>("frmProbe");
        QCOMPARE(a, b);
        QCOMPARE(g_loads, 1);
    }

    void closedWindowComesBackFreshWithItsFields_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("closed by its own code") << false;
        // Qt sends no close event for Esc; asked before Qt has deleted it, the window is gone.
        QTest::newRow("ended by Esc") << true;
    }
    void closedWindowComesBackFreshWithItsFields() {
        QFETCH(bool, byEsc);
        TestApp t;
        g_loads = 0;
        t.app().forms.registerForm("frmProbe", [] { return new frmProbe; });
        auto* a = t.app().forms.get<frmProbe>("frmProbe");
        a->label->setText(QStringLiteral("changed"));
        a->fields().presses = 3;
        a->show();
        if (byEsc) {
            QTest::keyClick(a, Qt::Key_Escape);
            QVERIFY(a->isHidden());
        } else {
            a->unloadForm();
            // Runs the deferred deletion now, so the old window is gone before the name is asked
            // for again.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(!t.app().forms.isLoaded("frmProbe"));

        auto* b = t.app().forms.get<frmProbe>("frmProbe");
        QVERIFY(b);
        QCOMPARE(g_loads, 2);
        QCOMPARE(b->label->text(), QStringLiteral("fresh")); // controls are new
        // The second load still sees the count of 3 set through the first window.
        QCOMPARE(b->fields().presses, 3);                      // fields are kept
    }

    void unregisteredNameGivesNothing() {
        TestApp t;
        QVERIFY(t.app().forms.get("frmNotBuilt") == nullptr);
    }

    void loadThatUnloadsLeavesNoWindow() {
        TestApp t;
        t.app().forms.registerForm("frmSelfUnload", [] { return new frmSelfUnload; });
        QVERIFY(t.app().forms.get("frmSelfUnload") == nullptr);
    }

    void endNowClosesEverythingWithoutHandlers() {
        TestApp t;
        t.app().forms.registerForm("frmProbe", [] { return new frmProbe; });
        bool ended = false;
        t.app().onEnd = [&] { ended = true; };
        QPointer<Form> f = t.app().forms.get("frmProbe");
        f->show();
        // After endNow, onEnd has run, ended() holds and the shown form has been deleted.
        t.app().endNow();
        QVERIFY(ended);
        QVERIFY(t.app().ended());
        QVERIFY(f.isNull());
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
