// The show/hide hot key on the Settings page: the default that the keyboard
// map delivers, the user's own key recorded in the chooser, stored in the
// settings file, the label naming the bound key and the line saying where it
// cannot be global. Over a recording hot key.
#include <QKeySequenceEdit>
#include <QSignalSpy>
#include <QTest>

#include "fixture.h"
#include "shell/hotkeychoice.h"

namespace velmora::test {
namespace {

using KeyOp = RecordingHotkey::Op;

// A combination that carries Ctrl and Alt, so it is fit to bind, and that differs from both
// Ctrl+Alt+F5 and Ctrl+Alt+Shift+F5, so the tests can tell a user's choice from either default.
constexpr QKeyCombination ctrlAltF7 = Qt::ControlModifier | Qt::AltModifier | Qt::Key_F7;

// The label spells a key in upper case with ALT before CTRL, CTRL before SHIFT or META, and short
// names such as PGUP, while hotkeyText writes the stored form "Ctrl+Alt+Shift+F5"; each pair gives
// a combination and the exact label expected for it.
TEST(HotkeyText, TheLabelNamesTheKeyInItsOwnStyle) {
    const std::pair<QKeyCombination, const char*> cases[] = {
        {kDefaultHotkey, "Bind ALT+CTRL+F5 to quick show/hide:"},
        {kShiftedHotkey, "Bind ALT+CTRL+SHIFT+F5 to quick show/hide:"},
        {Qt::MetaModifier | Qt::ControlModifier | Qt::Key_PageUp,
         "Bind CTRL+META+PGUP to quick show/hide:"},
        {Qt::AltModifier | Qt::Key_V, "Bind ALT+V to quick show/hide:"},
    };
    for (const auto& [keys, label] : cases) {
        EXPECT_EQ(hotkeyLabelText(keys), QString::fromLatin1(label));
    }
}

// The first check writes the stored form and the first case parses that same string back, so a
// saved key survives a round trip; the remaining cases need exactly one combination with a real
// key and at least one of Ctrl, Alt or Meta, and anything else yields nullopt.
TEST(HotkeyText, AStoredKeyReadsBackOnlyWhenItIsOneFitCombination) {
    EXPECT_EQ(hotkeyText(kShiftedHotkey), "Ctrl+Alt+Shift+F5");
    const std::pair<const char*, std::optional<QKeyCombination>> cases[] = {
        {"Ctrl+Alt+Shift+F5", kShiftedHotkey},
        {"Ctrl+Alt+F7", ctrlAltF7},
        {"Meta+Space", Qt::MetaModifier | Qt::Key_Space},
        {"", std::nullopt},
        {"F5", std::nullopt},        // no Ctrl, Alt or Meta: would take a key from typing
        {"Shift+A", std::nullopt},   // likewise
        {"Ctrl+Alt", std::nullopt},  // modifiers only
        {"Ctrl+A, Ctrl+B", std::nullopt},
        {"Ctrl+Alt+Bogus", std::nullopt},
        {"\xff\xfe", std::nullopt},
    };
    for (const auto& [text, keys] : cases) {
        // One test body runs every case, so the trace puts the parsed text on any failure.
        SCOPED_TRACE(text);
        EXPECT_EQ(parseHotkey(text), keys);
    }
}

// Each test opens a window over the small fixture database in db/Rc3 and reaches the Settings
// page's hot key controls by their object names.
class HotkeyChoiceTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    }
    // Opens the window on a keyboard map that keeps the given combinations.
    MainWindow& openWith(std::vector<QKeyCombination> kept,
                         HotkeyReach reach = HotkeyReach::Desktop,
                         std::vector<QKeyCombination> taken = {}) {
        // The keymap's kept keys, the reach and the keys listed as taken are set on the recording
        // hot key through the callback handed to open; kept and taken are moved in, so the
        // caller's vectors are spent.
        return open([&] {
            hotkey->loadKeymap(std::move(kept));
            hotkey->setReach(reach);
            hotkey->setTaken(std::move(taken));
        });
    }
    QString label() const { return child<QLabel>("hotkeyLabel")->text(); }
    QLabel* note() const { return child<QLabel>("hotkeyNote"); }
    QKeySequenceEdit* chooser() const { return child<QKeySequenceEdit>("hotkeyChooser"); }
    // The key currently held under kHotkeyId by the recording hot key; nullopt means nothing is
    // grabbed.
    std::optional<QKeyCombination> bound() const { return hotkey->heldKey(kHotkeyId); }

    // The user clicks into the chooser and presses the keys; the chooser takes
    // them as the key once no key follows for a moment.
    void record(QKeyCombination keys) {
        // Focus goes first to another field and then to the chooser, so the chooser receives a
        // fresh focus change even when an earlier record call left it focused.
        setPage(2);
        child<QLineEdit>("databaseFolderEdit")->setFocus();
        chooser()->setFocus();
        QApplication::processEvents();
        // While the chooser records, the test expects the bound key to be released, so the key
        // pressed next is taken by the chooser.
        EXPECT_EQ(bound(), std::nullopt) << "released while the chooser records";
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        // The spy is made after the key click, yet it still catches the signal, because
        // editingFinished comes only after a pause; wait runs the event loop until the signal
        // arrives or 3000 ms pass.
        QSignalSpy finished(chooser(), &QKeySequenceEdit::editingFinished);
        EXPECT_TRUE(finished.wait(3000));
    }
};

// An empty keymap leaves Ctrl+Alt+F5 as the default; a keymap that keeps Ctrl+Alt+F5 moves the
// default to Ctrl+Alt+Shift+F5, and the label follows the key that is actually bound.
TEST_F(HotkeyChoiceTest, TheDefaultIsCtrlAltF5UnlessTheKeymapKeepsItForConsoles) {
    const struct {
        std::vector<QKeyCombination> kept;
        QKeyCombination key;
        const char* label;
    } cases[] = {
        {{}, kDefaultHotkey, "Bind ALT+CTRL+F5 to quick show/hide:"},
        {{kDefaultHotkey}, kShiftedHotkey, "Bind ALT+CTRL+SHIFT+F5 to quick show/hide:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        openWith(c.kept);
        EXPECT_EQ(bound(), c.key);
        EXPECT_EQ(label(), QString::fromLatin1(c.label));
        EXPECT_TRUE(chooser()->keySequence().isEmpty()) << "ready for a new key";
        EXPECT_TRUE(note()->isHidden());
        // The first press must minimise the window; the second press toggles it back before the
        // window closes for the next case.
        hotkey->press(c.key);
        EXPECT_TRUE(app.minimised()) << "the bound key arrives";
        hotkey->press(c.key);
        close();
        // The window was opened without a choice ever being recorded, so the settings file written
        // on close must hold no Hotkey_key line.
        EXPECT_EQ(readFile("tovix.ini").find("Hotkey_key"), std::string::npos)
            << "no choice made: the file keeps its old keys only";
    }
}

// The label keeps its right edge, so a longer key name never runs under the box.
TEST_F(HotkeyChoiceTest, TheLabelGrowsToTheLeftOfItsCheckBox) {
    openWith({});
    // The right edge is measured under the short ALT+CTRL+F5 label and compared with the longer
    // SHIFT label; the label must also stay left of the check box and begin no further left than x
    // = 0.
    const int right = child<QLabel>("hotkeyLabel")->geometry().right();
    close();
    openWith({kDefaultHotkey});
    EXPECT_EQ(child<QLabel>("hotkeyLabel")->geometry().right(), right);
    EXPECT_LT(right, child<QCheckBox>("hotkeyEnabled")->x());
    EXPECT_GE(child<QLabel>("hotkeyLabel")->x(), 0);
}

// Each setup of reach, kept keys and taken keys maps to a HotkeyState, and the note shows
// hotkeyNote for that state; only Global hides the note, and every other note names the --toggle
// command and fits on one line.
TEST_F(HotkeyChoiceTest, ALineSaysWhereTheKeyCannotBeGlobalAndNamesTheToggle) {
    const struct {
        HotkeyReach reach;
        std::vector<QKeyCombination> kept;
        std::vector<QKeyCombination> taken;
        HotkeyState state;
    } cases[] = {
        {HotkeyReach::Desktop, {}, {}, HotkeyState::Global},
        {HotkeyReach::None, {}, {}, HotkeyState::NoX11},
        {HotkeyReach::FocusedOnly, {}, {}, HotkeyState::FocusedOnly},
        {HotkeyReach::Desktop, {}, {kDefaultHotkey}, HotkeyState::Held},
    };
    for (const auto& c : cases) {
        // The state is cast to int because the trace needs a value it can print.
        SCOPED_TRACE(static_cast<int>(c.state));
        openWith(c.kept, c.reach, c.taken);
        const QString text = hotkeyNote(c.state);
        EXPECT_EQ(note()->text(), text);
        if (c.state == HotkeyState::Global) {
            EXPECT_TRUE(note()->isHidden());
        } else {
            // isVisibleTo the parent holds while the Settings page is not on screen, so the check
            // does not depend on which page is current.
            EXPECT_TRUE(note()->isVisibleTo(note()->parentWidget()));
            EXPECT_TRUE(text.contains(QStringLiteral("velmora-viewer --toggle")));
            EXPECT_LE(note()->fontMetrics().horizontalAdvance(text), note()->width())
                << "one line, whole";
        }
        // With the hot key unchecked the note must hide; the box is turned back on before the
        // window closes.
        checkbox("hotkeyEnabled", false);
        EXPECT_TRUE(note()->isHidden()) << "nothing asked for, nothing to say";
        checkbox("hotkeyEnabled", true);
        close();
    }
}

TEST_F(HotkeyChoiceTest, AKeyTheKeymapKeepsIsNotBoundAndSaysSo) {
    // The keymap keeps Ctrl+Alt+F7, so recording that combination must bind nothing and show the
    // KeptByKeymap note; the note is also checked non-empty, so the comparison cannot pass on two
    // empty strings.
    openWith({ctrlAltF7});
    record(ctrlAltF7);
    EXPECT_EQ(bound(), std::nullopt);
    EXPECT_EQ(note()->text(), hotkeyNote(HotkeyState::KeptByKeymap));
    EXPECT_FALSE(note()->text().isEmpty());
}

TEST_F(HotkeyChoiceTest, AKeyChosenInSettingsIsBoundAtOnceAndSurvivesARestart) {
    // The keymap keeps Ctrl+Alt+F5, so the default would be the shifted key; recording Ctrl+Alt+F7
    // binds it at once, relabels, and toggles minimising in both directions.
    openWith({kDefaultHotkey});
    record(ctrlAltF7);
    EXPECT_EQ(bound(), ctrlAltF7);
    EXPECT_EQ(label(), QStringLiteral("Bind ALT+CTRL+F7 to quick show/hide:"));
    hotkey->press(ctrlAltF7);
    EXPECT_TRUE(app.minimised());
    hotkey->press(ctrlAltF7);
    EXPECT_FALSE(app.minimised());

    close();
    // The newlines on both sides make the match a whole line of the file, not part of a longer
    // value.
    EXPECT_NE(readFile("tovix.ini").find("\nHotkey_key=Ctrl+Alt+F7\n"), std::string::npos);
    openWith({kDefaultHotkey});
    EXPECT_EQ(bound(), ctrlAltF7);

    // Defaults forget the choice; the file then says "the default".
    dialogs.answers = {true};
    click("defaultsButton");
    // The choice is forgotten, and because the keymap still keeps Ctrl+Alt+F5, the default falls
    // to the shifted key; an empty stored value then reopens to the same key.
    EXPECT_EQ(bound(), kShiftedHotkey);
    close();
    EXPECT_NE(readFile("tovix.ini").find("\nHotkey_key=\n"), std::string::npos);
    openWith({kDefaultHotkey});
    EXPECT_EQ(bound(), kShiftedHotkey);
}

// Recording F7 alone or Shift+A leaves the default bound and labelled; a stored Hotkey_key=F7
// fails parsing in the same way and also falls back to the default.
TEST_F(HotkeyChoiceTest, AKeyWithoutCtrlAltOrMetaIsRefused) {
    openWith({});
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::Key_F7), Qt::ShiftModifier | Qt::Key_A}) {
        record(keys);
        EXPECT_EQ(bound(), kDefaultHotkey);
        EXPECT_EQ(label(), hotkeyLabelText(kDefaultHotkey));
    }
    close();
    writeFile("tovix.ini", "[Options]\nHotkey_key=F7\n");
    openWith({});
    EXPECT_EQ(bound(), kDefaultHotkey) << "an unfit stored key means the default";
}

// A keymap load at run time moves the default key; loading the same keymap again still unregisters
// the key and registers it anew, as the call log shows, and an empty keymap brings back
// Ctrl+Alt+F5.
TEST_F(HotkeyChoiceTest, AKeymapChangeMovesTheDefaultKey) {
    openWith({});
    ASSERT_EQ(bound(), kDefaultHotkey);
    hotkey->loadKeymap({kDefaultHotkey});
    EXPECT_EQ(bound(), kShiftedHotkey);
    EXPECT_EQ(label(), QStringLiteral("Bind ALT+CTRL+SHIFT+F5 to quick show/hide:"));
    hotkeyCalls->clear();
    hotkey->loadKeymap({kDefaultHotkey});
    EXPECT_EQ(*hotkeyCalls,
              (std::vector<RecordingHotkey::Call>{{KeyOp::Unregister, kHotkeyId, {}},
                                                  {KeyOp::Register, kHotkeyId, kShiftedHotkey}}))
        << "grabbed anew: the key's code may have moved";
    hotkey->loadKeymap({});
    EXPECT_EQ(bound(), kDefaultHotkey);
}

}  // namespace
}  // namespace velmora::test
