/*
 * Reads the live match for the AI at the moment of each call, so positions, counts and lists are
 * as current as the game's own. Only the player views are kept between calls, which lets the
 * pointers handed out by Players outlast a single call. Stations, gag stations and doors are
 * looked up by index, with a fallback value for an index past the end. ResetPlayerPos is passed on
 * to the game and may change it.
 */
#include "game/links/AIGameAdapter.h"

#include "game/GagStation.h"
#include "game/Game.h"
#include "game/Station.h"

namespace
{
// Holds only a reference, so each answer follows the player's current state. The list and the
// search sequence are returned as references into the player, not as copies.
class PlayerView : public AIPlayerView
{
public:
    explicit PlayerView(BasicPlayer const& p) : m_p(p) {}
    math::vector<double, 2> Position() const override { return m_p.m_Circle.center; }
    double CollisionRadius() const override { return m_p.m_Circle.radius; }
    double GagRadius() const override { return m_p.mGagArea.radius; }
    double BoostMeter() const override { return m_p.mBoostMeter; }
    std::size_t InventorySize() const override { return m_p.mInventory.size(); }
    int InventoryCapacity() const override { return m_p.mInventoryCapacity; }
    int CurrentGag() const override { return m_p.mCurGag; }
    std::list<Item> const& PlarkList() const override { return m_p.mPorchlarkList; }
    math::vector<double, 3> CameraForward() const override { return m_p.mCamera.mForward; }
    std::vector<char> const& SearchSequence() const override { return m_p.mSearchSequence; }
    unsigned SearchPosition() const override
    {
        return static_cast<unsigned>(m_p.mSequencePosition);
    }

private:
    BasicPlayer const& m_p;
};

// The fallback for a missing place. A caller cannot tell it from a real spot at (0, 0), so it
// should check the counts first.
math::vector<double, 2> const Origin(0.0, 0.0);
} // namespace

namespace Links
{

std::vector<AIGamePort::PlayerEntry> AIGameAdapter::Players() const
{
    std::vector<PlayerEntry> out;
    std::map<BasicPlayer const*, std::unique_ptr<AIPlayerView>> kept;
    for (auto const& entry : m_game.m_players)
    {
        if (!entry.second)
            continue;
        // An existing view is moved out and reused, so a player's view keeps its address from call
        // to call.
        auto found = m_views.find(entry.second);
        std::unique_ptr<AIPlayerView> view =
            found != m_views.end() ? std::move(found->second)
                                   : std::unique_ptr<AIPlayerView>(new PlayerView(*entry.second));
        // A player who left the match is nobody's target or obstacle; its
        // view stays alive, as every view does, until the players go.
        if (!m_game.HasLeft(entry.first))
            out.push_back(PlayerEntry{entry.first, view.get()});
        // Moving the unique_ptr does not move the view, so the pointer already stored in out stays
        // valid.
        kept[entry.second] = std::move(view);
    }
    // Views of players no longer in the game's map stay behind in the old map and are freed on
    // return.
    m_views.swap(kept);
    return out;
}

c_AIMODULE* AIGameAdapter::AIModule()
{
    return &m_game.m_aiModule;
}

std::list<GameMessage> const& AIGameAdapter::Messages() const
{
    return m_game.m_gameMessages;
}

math::vector<double, 2> AIGameAdapter::DropBoxPosition() const
{
    return m_game.m_dropBox ? m_game.m_dropBox->m_Circle.center : Origin;
}

std::size_t AIGameAdapter::ItemStationCount() const
{
    return m_game.m_stations.size();
}

math::vector<double, 2> AIGameAdapter::ItemStationPosition(std::size_t i) const
{
    return i < m_game.m_stations.size() ? m_game.m_stations[i]->m_Circle.center : Origin;
}

int AIGameAdapter::ItemStationColour(std::size_t i) const
{
    return i < m_game.m_stations.size() ? m_game.m_stations[i]->m_Color : 0;
}

std::size_t AIGameAdapter::GagStationCount() const
{
    return m_game.m_gagStations.size();
}

math::vector<double, 2> AIGameAdapter::GagStationPosition(std::size_t i) const
{
    return i < m_game.m_gagStations.size() ? m_game.m_gagStations[i]->m_Circle.center : Origin;
}

std::size_t AIGameAdapter::DoorCount() const
{
    return m_game.m_doors.size();
}

math::vector<double, 2> AIGameAdapter::DoorPosition(std::size_t i) const
{
    return i < m_game.m_doors.size() ? m_game.m_doors[i]->m_Circle.center : Origin;
}

std::vector<collision::Box> const& AIGameAdapter::WallBoxes() const
{
    return m_game.m_level.m_BoundingBoxes;
}

bool AIGameAdapter::ResetPlayerPos(int id)
{
    return m_game.ResetPlayerPos(id);
}

} // namespace Links
