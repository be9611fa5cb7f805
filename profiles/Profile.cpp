/*
 * Keeps a player's name, running statistics and input bindings, and moves them between memory, the
 * save stream and the running game. One index names a binding throughout: Binding maps it to a
 * member, DefaultInput to its default, the file loops follow its order, and UpdateGame casts it to
 * a game action. The write and read functions must mirror each other field by field, because the
 * stream carries no record lengths. The constructor fills every binding and no function here
 * stores a null one afterwards, which UpdateGame relies on when it dereferences them.
 */
#include "profiles/Profile.h"

#include "platform/InputMgr.h"
#include "platform/Pack.h"
#include "profiles/ProfileFileReader.h"
#include "profiles/ProfileGamePort.h"
#include "profiles/ProfileStatsDisplay.h"

#include <iomanip>
#include <sstream>

using namespace Input;
using Profiles::cProfileFileReader;
using Profiles::ProfileGamePort;

namespace
{
std::string const DEFAULT_NAME = "Player";

// Kind tags of the binding records.
enum Tag
{
    // These values, 0 to 6 in this order, go into the save, so reordering them or inserting a kind
    // would change the meaning of existing files.
    MouseMotionTag,
    KeyTag,
    MouseButtonTag,
    JoyHatTag,
    JoyBallTag,
    JoyAxisTag,
    JoyButtonTag
};

void PackInt(std::ostream_iterator<char>& out, int value)
{
    out = utility::Pack(out, value);
}

void PackBool(std::ostream_iterator<char>& out, bool value)
{
    PackInt(out, value ? 1 : 0);
}

// Byte-sized parameters are stored as 0 to 255.
int Byte(unsigned char value)
{
    return static_cast<int>(value);
}

unsigned char ToByte(int value)
{
    return static_cast<unsigned char>(value);
}

// A save writes a binding's flags as 0 or 1 and its small numbers as 0 to
// 255; anything else is damage, and is refused so that a record read out of
// step with its bytes does not pass for a whole one.
bool Flag(cProfileFileReader& in)
{
    int const value = in.ReadInt();
    if (value != 0 && value != 1)
        throw cProfileFileReader::Damaged("a binding has a flag that is neither 0 nor 1");
    return value == 1;
}

unsigned char SmallNumber(cProfileFileReader& in)
{
    int const value = in.ReadInt();
    // The check has to come before the narrowing: ToByte would turn 256 into 0 and hide the
    // damage.
    if (value < 0 || value > 255)
        throw cProfileFileReader::Damaged("a binding has a number beyond 255");
    return ToByte(value);
}

// Mouse motion and trackball directions are 0 to 3; anything else in a
// file would give the event a direction no input can match, so it is
// refused as damage.
int Direction(cProfileFileReader& in)
{
    int const value = in.ReadInt();
    if (value < 0 || value > 3)
        throw cProfileFileReader::Damaged("a binding has an unknown direction");
    return value;
}
} // namespace

cProfile::cProfile() : mName(DEFAULT_NAME), mStats()
{
    DefaultInputs();
}

cProfile::~cProfile() = default;

std::unique_ptr<cInputEvent>& cProfile::Binding(int index)
{
    // The position in this table is the binding's index. Reordering it would pair members with the
    // wrong defaults, file records and game actions. The index must be below BindingCount.
    std::unique_ptr<cInputEvent>* const bindings[BindingCount] = {
        &mMoveForward, &mMoveLeft, &mMoveRight, &mMoveBackward, &mSearch,
        &mGag,         &mBoost,    &mChat,      &mRotateRight,  &mRotateLeft};
    return *bindings[index];
}

cInputEvent* cProfile::GetBinding(int index) const
{
    // The cast lets const callers share the one table in Binding; the profile keeps ownership of
    // the returned event.
    return const_cast<cProfile*>(this)->Binding(index).get();
}

// Finds the event's real kind by trying each cast in turn, and returns null for a kind that is not
// listed. SetInputEvent and WriteInputToFile use that null as the test for an event that cannot be
// stored, so a new kind needs a branch here as well as a tag, a writer and a reader.
std::unique_ptr<cInputEvent> cProfile::CopyInputEvent(cInputEvent const& event)
{
    if (auto const* e = dynamic_cast<cMouseMotionEvent const*>(&event))
        return std::make_unique<cMouseMotionEvent>(e->mDirection, e->mButtonHeld);
    if (auto const* e = dynamic_cast<cKeyButtonEvent const*>(&event))
        return std::make_unique<cKeyButtonEvent>(e->mKey, e->mPressed);
    if (auto const* e = dynamic_cast<cMouseButtonEvent const*>(&event))
        return std::make_unique<cMouseButtonEvent>(e->mButton, e->mPressed);
    if (auto const* e = dynamic_cast<cJoyHatEvent const*>(&event))
        return std::make_unique<cJoyHatEvent>(e->mValue, e->mJoystick, e->mHat);
    if (auto const* e = dynamic_cast<cJoyBallEvent const*>(&event))
        return std::make_unique<cJoyBallEvent>(e->mDirection, e->mJoystick, e->mBall);
    if (auto const* e = dynamic_cast<cJoyAxisMotionEvent const*>(&event))
        return std::make_unique<cJoyAxisMotionEvent>(e->mJoystick, e->mAxis, e->mPositive);
    if (auto const* e = dynamic_cast<cJoyButtonEvent const*>(&event))
        return std::make_unique<cJoyButtonEvent>(e->mJoystick, e->mButton);
    return nullptr;
}

void cProfile::SetInputEvent(cInputEvent const* event, std::unique_ptr<cInputEvent>& binding)
{
    if (!event)
        return;
    // Copy before letting the old event go: the source may be the binding.
    std::unique_ptr<cInputEvent> copy = CopyInputEvent(*event);
    // An event of an unlisted kind leaves the old binding in place, as a null event does.
    if (copy)
        binding = std::move(copy);
}

std::unique_ptr<cInputEvent> cProfile::DefaultInput(int index)
{
    // The cases follow the order of the table in Binding, so case 0 is mMoveForward; the default
    // branch serves index 9, mRotateLeft.
    switch (index)
    {
    case 0:
        return std::make_unique<cKeyButtonEvent>(SDLK_w, true);
    case 1:
        return std::make_unique<cKeyButtonEvent>(SDLK_a, true);
    case 2:
        return std::make_unique<cKeyButtonEvent>(SDLK_d, true);
    case 3:
        return std::make_unique<cKeyButtonEvent>(SDLK_s, true);
    case 4:
        return std::make_unique<cMouseButtonEvent>(1, true);
    case 5:
#if defined(__APPLE__)
        return std::make_unique<cKeyButtonEvent>(SDLK_LSHIFT, true);
#else
        return std::make_unique<cMouseButtonEvent>(3, true);
#endif
    case 6:
        return std::make_unique<cKeyButtonEvent>(SDLK_SPACE, true);
    case 7:
        return std::make_unique<cKeyButtonEvent>(SDLK_TAB, true);
    case 8:
        // Turning right follows the mouse moving left, and the other way round.
        return std::make_unique<cMouseMotionEvent>(cMouseMotionEvent::Left, false);
    default:
        return std::make_unique<cMouseMotionEvent>(cMouseMotionEvent::Right, false);
    }
}

void cProfile::DefaultInputs()
{
    for (int i = 0; i < BindingCount; ++i)
        Binding(i) = DefaultInput(i);
}

// Adds one finished match to the totals. Calling it twice for the same match would count that
// match twice.
void cProfile::UpdateStats()
{
    ProfileGamePort const* const game = ProfileGamePort::InstalledOrNull();
    if (!game)
        return;
    int const local = game->LocalPlayerId();
    // A match watched without a player of this copy (automatic play) is
    // nobody's match: crediting it would count a win for "no winner yet".
    if (local < 0)
        return;
    InGamePlayerStats record;
    game->FindMatchFigures(local, record);
    bool const won = game->WinnerId() == local;
    auto add = [this](Stat stat, unsigned int amount) { mStats[stat] += amount; };
    auto u = [](int value) { return static_cast<unsigned int>(value); };

    add(RoundsPlayed, 1);
    add(won ? RoundsWon : RoundsLost, 1);
    add(ItemsObtained, u(record.itemsFound));
    add(ItemsCollected, u(record.itemsDelivered));
    add(GagsPulled, u(record.gagsThrown));
    add(GagHits, u(record.gagHits));
    add(TimesGagged, u(record.timesHit));
    // Whole seconds, with the remainder cut off: 473900 becomes 473. The same figure feeds the
    // overall and the per-character play time.
    int const seconds = static_cast<int>(game->GameTime() - game->MatchStartTime()) / 1000;
    add(PlayTime, u(seconds));
    add(GoldItemsObtained, u(record.goldFound));
    add(GoldItemsCollected, u(record.goldDelivered));
    add(Searches, u(record.searches));
    add(SuccessfulSearches, u(record.searchesDone));
    add(Tricks, u(record.tricks));
    add(Treats, u(record.treats));

    // A character outside 0 to 3 still counts in the totals above but gets no per-character
    // figures, as the offsets below would land on unrelated statistics.
    int const c = record.character;
    if (c >= 0 && c <= 3)
    {
        // Rounds and play time lie one entry apart per character, while the three search figures
        // are grouped by character and so lie three apart. Character 2 adds to
        // RoundsPlayedRaravevo + 2 but to SearchTimeRaravevo + 6. The Stat enum has to keep that
        // layout.
        add(static_cast<Stat>(RoundsPlayedRaravevo + c), 1);
        add(static_cast<Stat>(PlayTimeRaravevo + c), u(seconds));
        add(static_cast<Stat>(SearchTimeRaravevo + 3 * c), u(record.searchTime));
        add(static_cast<Stat>(SuccessfulSearchesRaravevo + 3 * c), u(record.searchesDone));
        add(static_cast<Stat>(SearchesRaravevo + 3 * c), u(record.searches));
        if (won)
            add(static_cast<Stat>(RoundsWonRaravevo + c), 1);
    }

    // Delivered gold earns ten points each, win or lose; delivered items earn one each for the
    // winner only. With 2 gold and 5 items the winner gains 25 and a loser 20.
    add(RankPoints, 10 * u(record.goldDelivered));
    if (won)
        add(RankPoints, u(record.itemsDelivered));
    if (mStats[RankPoints] > RankPointsCap)
        mStats[RankPoints] = RankPointsCap;
}

std::string cProfile::SecondsToString(int seconds)
{
    // 3725 seconds give 1 hour, then 62 - 60 = 2 minutes and 5 seconds, shown as "1:02:05".
    int const hours = seconds / 3600;
    int const minutes = seconds / 60 - hours * 60;
    // A clock's reading: "0:07:53", never "0:7:53".
    std::ostringstream text;
    // The width applies only to the next output, so it is set again for the seconds, while the
    // fill character stays. Hours come before both and are not padded.
    text << hours << ':' << std::setfill('0') << std::setw(2) << minutes << ':' << std::setw(2)
         << seconds % 60;
    return text.str();
}

void cProfile::WriteInputToFile(cInputEvent const* event, cInputEvent const& fallback,
                                std::ostream_iterator<char>& out)
{
    // The trial copy only tests whether the kind can be stored. Falling back to the default,
    // rather than writing nothing, keeps one record per binding, without which the reader would
    // take the following bytes for this one.
    if (!event || !CopyInputEvent(*event))
        event = &fallback;
    if (auto const* e = dynamic_cast<cMouseMotionEvent const*>(event))
    {
        PackInt(out, MouseMotionTag);
        PackInt(out, e->mDirection);
        PackBool(out, e->mButtonHeld);
    }
    else if (auto const* e = dynamic_cast<cKeyButtonEvent const*>(event))
    {
        // The flag precedes the key here, whereas a mouse button record puts the button first. The
        // default forward binding is written as 1, 1, 119: the tag, pressed, and SDLK_w.
        PackInt(out, KeyTag);
        PackBool(out, e->mPressed);
        PackInt(out, e->mKey);
    }
    else if (auto const* e = dynamic_cast<cMouseButtonEvent const*>(event))
    {
        PackInt(out, MouseButtonTag);
        PackInt(out, Byte(e->mButton));
        PackBool(out, e->mPressed);
    }
    else if (auto const* e = dynamic_cast<cJoyHatEvent const*>(event))
    {
        PackInt(out, JoyHatTag);
        PackInt(out, Byte(e->mValue));
        PackInt(out, Byte(e->mHat));
        PackInt(out, Byte(e->mJoystick));
    }
    else if (auto const* e = dynamic_cast<cJoyBallEvent const*>(event))
    {
        PackInt(out, JoyBallTag);
        PackInt(out, e->mDirection);
        PackInt(out, Byte(e->mBall));
        PackInt(out, Byte(e->mJoystick));
    }
    else if (auto const* e = dynamic_cast<cJoyAxisMotionEvent const*>(event))
    {
        PackInt(out, JoyAxisTag);
        PackInt(out, Byte(e->mAxis));
        PackInt(out, Byte(e->mJoystick));
        PackBool(out, e->mPositive);
    }
    else if (auto const* e = dynamic_cast<cJoyButtonEvent const*>(event))
    {
        PackInt(out, JoyButtonTag);
        PackInt(out, Byte(e->mButton));
        PackInt(out, Byte(e->mJoystick));
    }
}

void cProfile::ReadInputFromFile(std::unique_ptr<cInputEvent>& binding, cProfileFileReader& in)
{
    // The event is built aside and moved in at the end, so a record refused as damaged leaves the
    // binding as it was.
    std::unique_ptr<cInputEvent> event;
    switch (in.ReadInt())
    {
    case MouseMotionTag:
    {
        int const direction = Direction(in);
        bool const held = Flag(in);
        event = std::make_unique<cMouseMotionEvent>(
            static_cast<cMouseMotionEvent::direction>(direction), held);
        break;
    }
    case KeyTag:
    {
        // Each field is read into its own local first, here and in the other cases. Reading inside
        // the constructor call would leave the order to the compiler, since C++ does not fix the
        // order in which arguments are evaluated.
        bool const pressed = Flag(in);
        int const key = in.ReadInt();
        if (key < 0 || key >= SDLK_LAST)
            throw cProfileFileReader::Damaged("a binding has an unknown key");
        event = std::make_unique<cKeyButtonEvent>(static_cast<SDLKey>(key), pressed);
        break;
    }
    case MouseButtonTag:
    {
        unsigned char const button = SmallNumber(in);
        bool const pressed = Flag(in);
        event = std::make_unique<cMouseButtonEvent>(button, pressed);
        break;
    }
    case JoyHatTag:
    {
        unsigned char const value = SmallNumber(in);
        unsigned char const hat = SmallNumber(in);
        unsigned char const joystick = SmallNumber(in);
        // The file order is value, hat, joystick, but the constructor takes the joystick before
        // the hat. The ball and axis records are swapped in the same way.
        event = std::make_unique<cJoyHatEvent>(value, joystick, hat);
        break;
    }
    case JoyBallTag:
    {
        int const direction = Direction(in);
        unsigned char const ball = SmallNumber(in);
        unsigned char const joystick = SmallNumber(in);
        event = std::make_unique<cJoyBallEvent>(static_cast<cJoyBallEvent::direction>(direction),
                                                joystick, ball);
        break;
    }
    case JoyAxisTag:
    {
        unsigned char const axis = SmallNumber(in);
        unsigned char const joystick = SmallNumber(in);
        bool const positive = Flag(in);
        event = std::make_unique<cJoyAxisMotionEvent>(joystick, axis, positive);
        break;
    }
    case JoyButtonTag:
    {
        unsigned char const button = SmallNumber(in);
        unsigned char const joystick = SmallNumber(in);
        event = std::make_unique<cJoyButtonEvent>(joystick, button);
        break;
    }
    default:
        // An unknown kind cannot be skipped, because nothing in the record tells how long it is.
        throw cProfileFileReader::Damaged("a binding has an unknown kind");
    }
    binding = std::move(event);
}

void cProfile::WriteToFile(std::ostream_iterator<char>& out) const
{
    out = utility::Pack(out, mName);
    // Neither the number of statistics nor that of bindings is written, so changing either shifts
    // everything read after it.
    for (unsigned int const word : mStats)
        out = utility::Pack(out, word);
    for (int i = 0; i < BindingCount; ++i)
        WriteInputToFile(GetBinding(i), *DefaultInput(i), out);
}

// Fills the profile in place. If binding 4 turns out to be damaged, the name, the statistics and
// bindings 0 to 3 already hold the file's values when the exception leaves.
void cProfile::ReadFromFile(cProfileFileReader& in)
{
    mName = in.ReadString();
    for (unsigned int& word : mStats)
        word = in.ReadUInt();
    for (int i = 0; i < BindingCount; ++i)
        ReadInputFromFile(Binding(i), in);
}

void cProfile::UpdateGame() const
{
    if (ProfileGamePort* const game = ProfileGamePort::InstalledOrNull())
    {
        cInputMgr* const input = cInputMgr::GetInputMgr();
        // Old keys go first, so that those of an earlier profile do not stay bound beside the new
        // ones.
        input->UnbindAllKeys();
        for (int i = 0; i < BindingCount; ++i)
            input->BindKey(*GetBinding(i),
                           game->ActionSignal(static_cast<ProfileGamePort::Action>(i)));
    }
    // Runs even when no game port is installed; only the key binding depends on the port.
    Profiles::ShowProfileStats(*this);
}
