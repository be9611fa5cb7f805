// The players of a match: made from the lobby's options, dressed in their
// character's model, placed on the start locations, and kept on the ground
// and turned the way they face every frame.
#include "game/Game.h"

#include "game/AIPlayer.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "platform/RegularFile.h"
#include "profiles/ProfileManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

namespace
{
// Turns queued player options into the players of a match, then keeps their models, cameras and
// name labels current. AddPlayerOption fills the queue, CreatePlayers empties it, and
// CreateCharacter gives each accepted player its model, start place, list and camera. The
// per-frame and lookup methods afterwards work from m_players, keyed by id. Meshes are shared by
// file path through m_resourceTracks, so one read by LoadCharacterMeshAhead is found there by
// CreateCharacter.
struct CharacterData
{
    char const* mesh;
    char const* texture;
    double stride;
    double scale;
};

// Indexed by the character number, so the order here must match the CharacterTypes values 0 to 3.
CharacterData const Characters[4] = {
    {"tomboy/tomboy", "tomboy/tomboy_texture", 3.0, 0.0254},
    {"greaser/greaser", "greaser/greaser_texture", 3.3, 0.035},
    {"cowboy/cowboy", "cowboy/cowboy_texture", 2.0, 0.0254},
    {"schoolgirl/schoolgirl", "schoolgirl/schoolgirl_texture", 2.9, 0.0254}};

// Indexed by palette. Palettes 0 and 2 use the same picture; CreateCharacter turns it grey for
// palette 2.
char const PaletteDigits[4] = {'1', '2', '1', '3'};

char const CharacterFolder[] = "resources/characters/";

int const CharacterCount = static_cast<int>(sizeof Characters / sizeof Characters[0]);

// Whether a player of this control (0 this machine's, 1 a computer's, 2 a
// peer's) is drawn with the low-detail mesh at the profile's model detail.
bool LowDetail(int control, int detail)
{
    // At detail 1 this machine's player gets the full mesh and the others the low one; at 0 all
    // get the low one, from 2 up all get the full one.
    return control == 0 ? detail == 0 : detail <= 1;
}

// Character 2 in low detail gives "resources/characters/cowboy/cowboy_lod.animesh". The path is
// also the key in m_resourceTracks, so both users must build it here.
std::string CharacterMeshPath(int character, bool lowDetail)
{
    return std::string(CharacterFolder) + Characters[character].mesh + (lowDetail ? "_lod" : "") +
           ".animesh";
}

// Reads the mesh file at `path`; the null resource when it cannot.
int ReadCharacterMesh(Render::Graphics* graphics, std::string const& path)
{
    std::ifstream in;
    return Platform::OpenRegularFile(path, in, std::ios::in) ? graphics->LoadAnimMesh(in)
                                                             : Render::Graphics::NullResourceID;
}

double const Degrees = 57.29577951308232;

// The model's turn about the vertical for a facing (d.x, d.y).
double FacingAngle(BasicPlayer::vec2 const& d)
{
    // Rounding can leave a unit vector slightly above 1, where acos gives NaN, hence the clamp.
    // acos alone covers 0 to 180, so the sign comes from x: (0, 1) gives 0, (1, 0) gives 90 and
    // (-1, 0) gives -90.
    double const y = std::max(-1.0, std::min(1.0, d[1]));
    double const a = std::acos(y) * Degrees;
    return d[0] < 0 ? -a : a;
}
} // namespace

void Game::CreatePlayers()
{
    m_matchStartTime = 0;
    m_timeLeft = 0;
    // Nobody has won this match yet, whoever won the last one.
    m_winnerId = -1;
    m_playerStats.clear();
    m_localPlayerId = -1;
    // No search of an earlier match may survive into this one.
    m_searchSequences.clear();
    BasicPlayer* local = nullptr;
    int const detail = cProfileManager::GetProfileManager()->GetModelDetail();
    std::set<int> taken;
    for (PlayerOption const& o : m_playerOptions)
    {
        // Ids travel as signed bytes and index the statistics: 0..7, once.
        if (o.id < 0 || o.id > 7 || taken.count(o.id))
        {
            std::fprintf(stderr, "player option with id %d refused: ids run 0..7, once each\n",
                         o.id);
            continue;
        }
        if (o.character < 0 || o.character > 3 || o.palette < 0 || o.palette > 3)
        {
            std::fprintf(stderr, "player option %d refused: character %d, palette %d\n", o.id,
                         static_cast<int>(o.character), o.palette);
            continue;
        }
        BasicPlayer* player = nullptr;
        bool lowDetail = false;
        switch (o.control)
        {
        case 0:
        {
            LocalPlayer* const mine = new LocalPlayer();
            // This machine's player reads the game's action signals.
            mine->mControlSource = GetControlSource();
            player = mine;
            lowDetail = LowDetail(o.control, detail);
            break;
        }
        case 1:
            player = new AIPlayer(&m_aiModule, static_cast<unsigned int>(o.id), o.character,
                                  static_cast<unsigned short>(o.aiParameter));
            lowDetail = LowDetail(o.control, detail);
            break;
        case 2:
            player = new NetPlayer();
            lowDetail = LowDetail(o.control, detail);
            break;
        default:
            continue;
        }
        BasicPlayer* const built = CreateCharacter(player, o.character, o.palette, lowDetail, -1);
        if (o.control == 0)
        {
            local = built;
            m_localPlayerId = o.id;
        }
        if (!built)
        {
            // CreateCharacter does not delete a player it turns down, and nothing else holds this
            // one yet.
            delete player;
            continue;
        }
        built->SetPlayerName(o.name);
        // Marked only after success, so a later option may still use the id of a player that could
        // not be built.
        taken.insert(o.id);
        // From here m_players owns the player; DeletePlayers frees it.
        m_players[o.id] = built;
        InGamePlayerStats stats;
        stats.character = o.character;
        m_playerStats[o.id] = stats;
    }
    m_playerOptions.clear();
    // With no player at this machine (a watched match, the demo) the view
    // and the HUD follow the player of the lowest id.
    BasicPlayer* followed = local;
    int followedId = m_localPlayerId;
    if (!local && !m_players.empty())
    {
        followed = m_players.begin()->second;
        followedId = m_players.begin()->first;
    }
    GameHUDPort::Installed().SetPlayer(followed, followedId, true);
    // Ids run 0 to 7, so a followedId of -1, which becomes 255 here, matches no player.
    m_followedPlayerId = static_cast<unsigned char>(followedId);
}

// Returns the same pointer on success and null on failure; the caller keeps ownership either way.
// A start of -1 takes the next place in m_startOrder, while 0 or more names a start location
// directly.
BasicPlayer* Game::CreateCharacter(BasicPlayer* player, CharacterTypes character,
                                   CharacterPalettes palette, bool lowDetail, int start)
{
    if (!player || start < -1 || character < 0 || character > 3 || palette < 0 || palette > 3)
        return nullptr;
    CharacterData const& data = Characters[character];
    std::string const mesh = CharacterMeshPath(character, lowDetail);
    std::string const texturePath =
        std::string(CharacterFolder) + data.texture + PaletteDigits[palette] + ".png";
    player->mRunAnimSpeed = data.stride;

    Render::Graphics* const graphics = Render::Graphics::Instance();
    int const texture = graphics->LoadTexture(texturePath, true, false, false, true);
    // A player left out of the match for a damaged picture would leave this
    // machine's player nothing to play: the character runs in its bare mesh.
    if (texture == Render::Graphics::NullResourceID)
        std::fprintf(stderr,
                     "character texture \"%s\" could not be read; the character is drawn "
                     "without it\n",
                     texturePath.c_str());
    else if (palette == 2)
        if (Render::Texture::Image* const image = graphics->GetImageFromTexture(texture))
        {
            // The conversion changes the image in memory; the texture shows it only after the
            // reload.
            image->ConvertToGrayscale();
            graphics->ReloadTexture(texture);
        }

    auto track = m_resourceTracks.find(mesh);
    if (track == m_resourceTracks.end())
    {
        int const id = ReadCharacterMesh(graphics, mesh);
        if (id == Render::Graphics::NullResourceID)
        {
            std::fprintf(stderr,
                         "character mesh \"%s\" could not be read; the player is left out of "
                         "the match\n",
                         mesh.c_str());
            // The texture was loaded before the mesh, and with no model to use it, it has to be
            // released here.
            if (texture != Render::Graphics::NullResourceID)
                graphics->UnloadResource(texture);
            return nullptr;
        }
        // Starts at 0 because the increment below serves found and new entries alike. Two players
        // sharing a mesh bring the count to 2, and DeletePlayers takes one off for each.
        track = m_resourceTracks.emplace(mesh, ResourceTrack{id, 0}).first;
    }
    ++track->second.useCount;
    player->mModel = graphics->CreateAnimMeshObject(track->second.resourceId, texture);

    if (start == -1)
    {
        int location = 0;
        if (!m_startOrder.empty())
        {
            // The position carries over between calls, so it is checked against the present order
            // first. With the order {2, 0, 1} and m_nextStart 2, the player gets location 1 and
            // the next one wraps to index 0. An empty order gives location 0.
            if (m_nextStart < 0 || m_nextStart >= static_cast<int>(m_startOrder.size()))
                m_nextStart = 0;
            location = m_startOrder[m_nextStart];
            if (++m_nextStart >= static_cast<int>(m_startOrder.size()))
                m_nextStart = 0;
        }
        player->m_Circle.center = m_level.StartLocation(location);
    }
    else
        player->m_Circle.center = m_level.StartLocation(start);

    player->mFacing = BasicPlayer::vec2(0.0, 1.0);
    if (player->mModel)
        player->mModel->m_Rotation = math::vector<double, 3>(-90.0, 0.0, 0.0);
    player->InitalizeCharacter(character);
    if (player->mModel)
        player->mModel->SetScale(math::vector<double, 3>(data.scale, data.scale, data.scale));
    player->CreatePorchlarkList(m_listSize);

    double const x = player->m_Circle.center[0];
    double const y = player->m_Circle.center[1];
    // The ground's second coordinate is the world's z, and the player faces along it, so the eye
    // starts FollowDistance behind. The heights are set in UpdatePlayerModels.
    player->mCamera.eye[0] = x;
    player->mCamera.eye[2] = y - GameCamera::FollowDistance;
    player->mCamera.center[0] = x;
    player->mCamera.center[2] = y;
    player->mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
    player->mCamera.ComputeNewVectors();
    return player;
}

// Reads at most one mesh per call, so the loading can be spread out. True means one was read;
// false means none was left to read, or there are no graphics yet.
bool Game::LoadCharacterMeshAhead()
{
    Render::Graphics* const graphics = Render::GraphicsOrNull();
    if (!graphics)
        return false;
    int const detail = cProfileManager::GetProfileManager()->GetModelDetail();
    for (int character = 0; character < CharacterCount; ++character)
        for (bool const lowDetail : {false, true})
        {
            // Only what the detail now set gives some player; the rest is
            // read when a match asks for it.
            if (lowDetail != LowDetail(0, detail) && lowDetail != LowDetail(1, detail))
                continue;
            std::string const path = CharacterMeshPath(character, lowDetail);
            // The insert marks the path as tried before the read, so a file that fails is not read
            // again here. CreateCharacter does not look at this set and still tries it.
            if (m_resourceTracks.count(path) || !m_meshesTriedAhead.insert(path).second)
                continue;
            int const id = ReadCharacterMesh(graphics, path);
            if (id == Render::Graphics::NullResourceID)
                continue;
            m_resourceTracks.emplace(path, ResourceTrack{id, 0});
            return true;
        }
    return false;
}

// Works in two passes: the labels need the angle of the followed player's camera, which is current
// only after the first pass.
void Game::UpdatePlayerModels()
{
    if (m_players.empty())
        return;
    for (auto& entry : m_players)
    {
        BasicPlayer* const p = entry.second;
        if (!p)
            continue;
        double const h = m_level.CalcHeight(p->m_Circle.center);
        p->UpdatePosition(h);
        // Eye and target ride at fixed heights over the ground: at height 2.0 they are at 3.27 and
        // 3.016, so the view tilts slightly down.
        p->mCamera.eye[1] = h + 1.27;
        p->mCamera.center[1] = h + 1.016;
        if (p->mModel)
            p->mModel->m_Rotation = math::vector<double, 3>(-90.0, 0.0, FacingAngle(p->mFacing));
        if (entry.first == m_followedPlayerId)
            m_camera = p->mCamera;
    }
    double angle = 0.0;
    auto const followed = m_players.find(m_followedPlayerId);
    // Without a followed player the angle stays 0. A camera angle of 90 degrees gives 180, and
    // every label gets the same turn.
    if (followed != m_players.end() && followed->second)
        angle = 270.0 - followed->second->mCamera.ComputeAngle() * Degrees;
    for (auto& entry : m_players)
        if (entry.second)
            entry.second->UpdateNameLabel(
                entry.first != m_followedPlayerId && !HasLeft(entry.first), angle);
}

double Game::GetMaxPlayerRadius()
{
    double radius = 0.0;
    for (auto const& entry : m_players)
        if (entry.second)
            radius = std::max(radius, entry.second->m_Circle.radius);
    return radius;
}

bool Game::ResetPlayerPos(int id)
{
    auto const found = m_players.find(id);
    if (found == m_players.end() || !found->second)
        return false;
    BasicPlayer* const p = found->second;
    BasicPlayer::vec2 const loc = m_level.StartLocation(0);
    // Taken before the centre is overwritten, so the camera moves by the same step: from (5, 3) to
    // a start at (1, 1) it is (-4, 0, -2).
    math::vector<double, 3> offset(loc[0] - p->m_Circle.center[0], 0.0,
                                   loc[1] - p->m_Circle.center[1]);
    p->m_Circle.center = loc;
    p->mCamera.KeepDistanceMove(offset);
    return true;
}

void Game::AddPlayerOption(FrontEnd::PlayerOption const& option)
{
    // Nothing is checked here; CreatePlayers refuses bad ids, characters and palettes. The values
    // are matched by position, so their order must follow the fields of PlayerOption.
    m_playerOptions.push_back(PlayerOption{static_cast<CharacterTypes>(option.character),
                                           option.palette, option.control, option.name,
                                           option.playerId, option.aiParameter});
}

std::vector<std::pair<int, std::string>> Game::Players() const
{
    std::vector<std::pair<int, std::string>> out;
    for (auto const& entry : m_players)
        if (entry.second)
            out.emplace_back(entry.first, entry.second->mName);
    return out;
}

std::string Game::LocalPlayerName() const
{
    auto const found = m_players.find(m_localPlayerId);
    // The cast gives null for a null entry as well as for another kind of player, so both end in
    // an empty name.
    return found != m_players.end() && dynamic_cast<LocalPlayer const*>(found->second)
               ? found->second->mName
               : std::string();
}

void Game::RestartThemeMusic()
{
    if (GameSoundPort::Installed().Available())
        GameSoundPort::Installed().RestartMusic("resources/audio/music/PorchlarkTheme.ogg");
}
