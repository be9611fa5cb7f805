// The lobby's chat list under a flood: it keeps only its newest rows, and
// a line leaves the list the same however many came before it.
#include "LobbyFixture.h"

#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
using lobby_test::LobbyTest;

class ChatTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        Lobby().EnterAsHost();
        m_list = GUI::ZBMenu::GetMenu()->widget<GUI::ZBListBox>("lobby - chat messages lb");
        ASSERT_NE(m_list, nullptr);
    }
    void Say(std::string const& text)
    {
        network::NetworkMessage chat;
        network::PrepareTextMessage(&chat, text);
        Deliver(chat, 0);
    }
    GUI::ZBListBox* m_list = nullptr;
};

TEST_F(ChatTest, AFloodOfTenThousandLinesKeepsTheNewestRowsAtAFixedLength)
{
    int const shown = m_list->choicesAtOnce();
    for (int i = 0; i < 10000; ++i)
    {
        int const before = m_list->numChoices();
        Say("line " + std::to_string(i));
        int const held = m_list->numChoices();
        if (i < cLobby::ChatRows)
            ASSERT_EQ(held, before + 1) << i;
        else
        {
            // From the bound on, every line finds and leaves the list the
            // same: as long, and showing its newest rows.
            ASSERT_EQ(before, cLobby::ChatRows) << i;
            ASSERT_EQ(held, cLobby::ChatRows) << i;
        }
        ASSERT_EQ(m_list->topIndex(), std::max(0, held - shown)) << i;
    }
    EXPECT_EQ(m_list->choiceFromIndex(cLobby::ChatRows - 1), "Hostess: line 9999");
    EXPECT_EQ(m_list->choiceFromIndex(0),
              "Hostess: line " + std::to_string(10000 - cLobby::ChatRows));
}

TEST_F(ChatTest, WrappedLinesLeaveTheListWholeAndTheRowsReadStayInView)
{
    std::string const longText(200, 'w');
    Say("0" + longText);
    int const rowsPerLine = m_list->numChoices();
    ASSERT_GT(rowsPerLine, 1) << "the line wraps";
    for (int i = 1; i < 3 * cLobby::ChatRows; ++i)
        Say(std::to_string(i % 10) + longText);
    int const held = m_list->numChoices();
    EXPECT_LE(held, cLobby::ChatRows);
    EXPECT_GT(held, cLobby::ChatRows - rowsPerLine);
    EXPECT_EQ(held % rowsPerLine, 0) << "only whole lines stay";
    EXPECT_NE(m_list->choiceFromIndex(0).substr(0, 3), "   ");

    // Old rows going leave a view scrolled back on the rows it showed.
    m_list->setTopIndex(held / 2);
    std::string const reading = m_list->choiceFromIndex(static_cast<unsigned>(held / 2));
    m_list->keepNewestChoices(held - rowsPerLine);
    EXPECT_EQ(m_list->numChoices(), held - rowsPerLine);
    EXPECT_EQ(m_list->choiceFromIndex(static_cast<unsigned>(m_list->topIndex())), reading);
}

} // namespace
