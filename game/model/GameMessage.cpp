/*
 * Builds match events through delegating constructors and keeps chat text as raw bytes in the
 * shared payload, which the chat readers return only after checking the kind.
 */
#include "game/model/GameMessage.h"

GameMessage::GameMessage() : GameMessage(NoGameMessage, -1, -1) {}

GameMessage::GameMessage(GameMessagesTypes type, int player, int value)
    : mType(type), mPlayer(player), mValue(value), mX(0.0), mY(0.0)
{
}

GameMessage::GameMessage(GameMessagesTypes type, int player, int value, char c, double x, double y)
    : GameMessage(type, player, value)
{
    if (type == DoorMoved || type == ItemCollected || type == GagPickedUp)
    {
        mX = x;
        mY = y;
        // The delegated constructor leaves mData empty, so c lands at index 0.
        mData.push_back(c);
    }
}

GameMessage::~GameMessage() {}

void GameMessage::CreateChatText(int player, std::string const& text)
{
    mType = ChatText;
    mPlayer = player;
    mValue = -1;
    mData.reserve(mData.size() + text.size());
    // No terminator is stored: "hi" adds two bytes, and a second call with "yo" leaves "hiyo".
    mData.insert(mData.end(), text.begin(), text.end());
}

void GameMessage::GetChatText(std::string* text) const
{
    if (!text || mType != ChatText)
        return;
    text->assign(mData.begin(), mData.end());
}

std::string GameMessage::GetChatText() const
{
    if (mType != ChatText)
        return std::string();
    return std::string(mData.begin(), mData.end());
}
