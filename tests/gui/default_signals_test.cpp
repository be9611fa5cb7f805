// The signal attributes of page files: which targets take which signals,
// what the connected widgets then do, and the message for those that fail.
#include "page_file_support.h"
#include "widget_test_support.h"

#include "gui/ZBCheckBox.h"
#include "gui/ZBComboBox.h"
#include "gui/ZBDialog.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace GUI;
using page_test::LoadPage;
using Event = ZBWidget::MouseButtonEvent;

// Checks that signal attributes written in a page become working connections once the page is
// loaded. The first fixture loads the shared page for each test, then clicks, types or sets values
// on source widgets and reads the result from the targets, with no hooks of its own. Its
// connections form chains and even loops, so one action can change several widgets. The second
// fixture's tests load small pages written inline, to look at refused targets, repeated names and
// direct calls of DefaultConnect.
class DefaultSignalsTest : public widget_test::WidgetTest
{
protected:
    void SetUp() override
    {
        // The base is set up before the page is loaded and taken down after the page is released,
        // so the page's widgets live entirely within what the base provides.
        WidgetTest::SetUp();
        loaded = page_test::Load(page_test::EveryElement);
    }
    void TearDown() override
    {
        // Left to the fixture's destructor, the page would outlive the base's TearDown.
        loaded.file.reset();
        WidgetTest::TearDown();
    }
    // Gives null when the widget is of another type. The tests use the result unchecked, so the
    // names and types they ask for must match the fixture page.
    template <typename T> T* Get(std::string const& name)
    {
        return dynamic_cast<T*>(loaded.file->widget(name));
    }
    static void Click(ZBWidget* w)
    {
        w->mousePressed.emit(Event{Event::Left, true, 0, 0});
        w->mousePressed.emit(Event{Event::Left, false, 0, 0});
    }
    // Sends the key going down and no release; the character serves as both key values.
    static void Type(ZBWidget* w, char c)
    {
        w->keyPressed.emit(ZBWidget::KeyButtonEvent{c, c, true});
    }

    page_test::Loaded loaded;
};

TEST_F(DefaultSignalsTest, TheFixtureRecordsItsSignalsInDocumentOrder)
{
    std::vector<std::string> records;
    // These records are the attributes as read, source, signal and target name, so the list can be
    // checked without setting anything off.
    for (ZBGUIFile::DefaultSignal const& s : loaded.file->signalRecords())
        records.push_back(s.source->name() + "." + s.signalName + ">" + s.targetName);
    EXPECT_EQ(records, (std::vector<std::string>{
                           "main - help pb.clicked>main - help dlg",
                           "main - help pb.doubleClicked>main - sound cb",
                           "main - entry le.activated>main - chat lb",
                           "main - speed cb.itemChanged>main - sound cb",
                           "main - sound cb.checked>main - music rb",
                           "main - sound cb.unChecked>main - quiet rb",
                           "main - music rb.checked>main - sound cb",
                           "main - quiet rb.unChecked>main - sound cb",
                           "main - boost pgb.percentageChanged>main - mirror pgb",
                           "main - chat lb.itemChanged>main - chosen lbl",
                           "main - help ok pb.clicked>main - help dlg",
                       }));
}

TEST_F(DefaultSignalsTest, AButtonTogglesItsDialogAtEveryClick)
{
    ZBDialog* const dialog = Get<ZBDialog>("main - help dlg");
    ZBPushButton* const button = Get<ZBPushButton>("main - help pb");
    // Both this button and the OK button inside the dialog are connected to the dialog, and a
    // click from either toggles it: open, shut, open.
    Click(button);
    EXPECT_TRUE(dialog->isActive());
    // At sets the clicks apart in time. The help button's doubleClicked has a target of its own,
    // the sound check box, which this test must not bring in.
    At(1000);
    Click(Get<ZBPushButton>("main - help ok pb"));
    EXPECT_FALSE(dialog->isActive());
    At(2000);
    Click(button);
    EXPECT_TRUE(dialog->isActive());
}

TEST_F(DefaultSignalsTest, EnterInALineEditAddsTheLineToTheListBox)
{
    ZBLineEdit* const entry = Get<ZBLineEdit>("main - entry le");
    ZBListBox* const chat = Get<ZBListBox>("main - chat lb");
    for (char c : std::string("boo"))
        Type(entry, c);
    // 13 is the carriage return, which makes the entry send activated with its text. The list
    // starts with three rows, so the new one is at index 3.
    Type(entry, 13);
    EXPECT_EQ(chat->numChoices(), 4);
    EXPECT_EQ(chat->choiceFromIndex(3), "boo");
    // A second Enter with nothing typed in between still adds a row, whatever the entry then
    // holds.
    Type(entry, 13);
    EXPECT_EQ(chat->numChoices(), 5);
}

TEST_F(DefaultSignalsTest, AListBoxShowsItsChoiceInALabel)
{
    // Unlike the combo box's setter, the list box's sends itemChanged, so setting the index from
    // code is enough to update the label.
    Get<ZBListBox>("main - chat lb")->setSelectedIndex(1);
    EXPECT_EQ(Get<ZBLabel>("main - chosen lbl")->text()->text(), "second");
}

TEST_F(DefaultSignalsTest, FloatAndTextSignalsCallArgumentLessTargetsWithoutTheirValue)
{
    ZBCheckBox* const sound = Get<ZBCheckBox>("main - sound cb");
    // The chain is sound's unChecked to quiet, and quiet's checking turns music off. Sound must
    // still be off at the end, so nothing in the chain may switch it back on.
    sound->setUnChecked();
    // unChecked checked the quiet radio button, which unchecked the music one.
    EXPECT_TRUE(Get<ZBRadioButton>("main - quiet rb")->isChecked());
    EXPECT_FALSE(Get<ZBRadioButton>("main - music rb")->isChecked());
    EXPECT_FALSE(sound->isChecked());

    ZBComboBox* const speed = Get<ZBComboBox>("main - speed cb");
    speed->setState(ZBComboBox::Expanded);
    // Emitted by hand, since setting a combo box's choice sends nothing. The text "high" is
    // dropped on the way, as a check box has no use for it.
    speed->itemChanged.emit("high");
    // Sound's checked goes to music, whose own checked points back at sound. The loop ends only
    // because a box that is already checked does not send the signal again.
    EXPECT_TRUE(sound->isChecked());
    // The round trip sound -> music -> sound ends.
    EXPECT_TRUE(Get<ZBRadioButton>("main - music rb")->isChecked());

    // A target that can take the number does receive it: the mirror bar ends at the same 0.75.
    Get<ZBProgressBar>("main - boost pgb")->setPercentage(0.75f);
    EXPECT_FLOAT_EQ(Get<ZBProgressBar>("main - mirror pgb")->percentage(), 0.75f);
}

class ConnectTest : public widget_test::WidgetTest
{
};

TEST_F(ConnectTest, TargetsThatRefuseASignalOrDoNotExistAreReportedAndSkipped)
{
    // Five attributes cannot be connected: four name a widget that does not take that signal and
    // one names no widget at all. The empty unChecked counts as not given, and the line edit's
    // connection is good.
    page_test::Loaded const loaded = LoadPage(
        "refuse.xml", "<ZBLISTBOX name=\"lb\" itemChanged=\"bar\" />\n"
                      "<ZBPROGRESSBAR name=\"bar\" percentageChanged=\"lbl\" />\n"
                      "<ZBPUSHBUTTON name=\"pb\" clicked=\"nowhere\" doubleClicked=\"lb\" />\n"
                      "<ZBCHECKBOX name=\"box\" checked=\"pb\" unChecked=\"\" />\n"
                      "<ZBLABEL name=\"lbl\" text=\"x\" />\n"
                      "<ZBLINEEDIT name=\"le\" activated=\"lbl\" />\n");
    // One line for each failure, in document order, and none for the empty attribute.
    EXPECT_EQ(loaded.errors, "Couldn't connect lb's itemChanged signal to bar\n"
                             "Couldn't connect bar's percentageChanged signal to lbl\n"
                             "Couldn't connect pb's clicked signal to nowhere\n"
                             "Couldn't connect pb's doubleClicked signal to lb\n"
                             "Couldn't connect box's checked signal to pb\n");
    // The file's other connections are made all the same.
    auto* const le = dynamic_cast<ZBLineEdit*>(loaded.file->widget("le"));
    le->setText("hello");
    le->keyPressed.emit(ZBWidget::KeyButtonEvent{13, 13, true});
    EXPECT_EQ(dynamic_cast<ZBLabel*>(loaded.file->widget("lbl"))->text()->text(), "hello");
    // Failed connections stay in the records: five refused and one made are six, while the empty
    // attribute is not recorded.
    EXPECT_EQ(loaded.file->signalRecords().size(), 6u);
}

TEST_F(ConnectTest, OnlyTheLaterOfTwoTargetsOfANameIsConnected)
{
    page_test::Loaded const loaded =
        LoadPage("twins.xml", "<ZBLINEEDIT name=\"le\" activated=\"twin\" />\n"
                              "<ZBVBOX name=\"first\" >\n"
                              "<ZBLABEL name=\"twin\" text=\"a\" />\n"
                              "</ZBVBOX>\n"
                              "<ZBVBOX name=\"second\" >\n"
                              "<ZBLABEL name=\"twin\" text=\"b\" />\n"
                              "</ZBVBOX>\n");
    ASSERT_EQ(loaded.errors, "");
    auto* const le = dynamic_cast<ZBLineEdit*>(loaded.file->widget("le"));
    le->setText("new");
    le->keyPressed.emit(ZBWidget::KeyButtonEvent{13, 13, true});
    // A lookup by name can give only one of the twins, so each label is reached through the box
    // that holds it.
    auto* const first = dynamic_cast<ZBFrame*>(loaded.file->widget("first"));
    auto* const second = dynamic_cast<ZBFrame*>(loaded.file->widget("second"));
    EXPECT_EQ(dynamic_cast<ZBLabel*>(first->widgets().front())->text()->text(), "a");
    EXPECT_EQ(dynamic_cast<ZBLabel*>(second->widgets().front())->text()->text(), "new");
}

TEST_F(ConnectTest, DefaultConnectRefusesEmptyAndUnknownSignalNames)
{
    page_test::Loaded const loaded = LoadPage("names.xml", "<ZBPUSHBUTTON name=\"pb\" />\n"
                                                           "<ZBDIALOG name=\"dlg\" />\n");
    ZBWidget* const pb = loaded.file->widget("pb");
    // The dialog exists and accepts a button's click, so these three refusals come from the signal
    // name alone: empty, unknown, or not one this source has.
    EXPECT_FALSE(loaded.file->DefaultConnect(pb, "", "dlg"));
    EXPECT_FALSE(loaded.file->DefaultConnect(pb, "pressed", "dlg"));
    EXPECT_FALSE(loaded.file->DefaultConnect(pb, "activated", "dlg")); // not a line edit
    EXPECT_TRUE(loaded.file->DefaultConnect(pb, "clicked", "dlg"));
    // Exactly one receiver shows that the refused calls before left nothing hooked to clicked.
    EXPECT_EQ(dynamic_cast<ZBPushButton*>(pb)->clicked.receiverCount(), 1u);
}

} // namespace
