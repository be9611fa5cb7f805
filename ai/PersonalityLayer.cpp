/*
 * Holds a player's character as a base set taken from the creation data and a current set copied
 * from it, together with the desire levels. SetAllAttributes has to come before
 * ResetCurrentAttributes, because the plans and desires read the current set.
 */
#include "ai/Player.h"

// The ratings are appended to the base list, so a second call would lengthen it.
void c_PLAYER::c_PERSONALITY::SetAllAttributes(s_CREATEAIDATA data)
{
    s_AIPATTRIBUTES& a = m_BaseAttributes;
    a.gagUseRating = static_cast<unsigned short>(data.gagUseRating);
    a.secondRating = static_cast<unsigned short>(data.secondRating);
    a.doorRating = static_cast<unsigned short>(data.doorRating);
    a.dropOffRating = static_cast<unsigned short>(data.dropOffRating);
    a.fifthRating = static_cast<unsigned short>(data.fifthRating);
    a.neededItemLimit = data.neededItemLimit;
    for (s_CREATEAIDATA::e_RATING r : data.ratingList)
        a.ratingList.push_back(static_cast<unsigned short>(r));
    a.listReadRating = static_cast<unsigned short>(data.listReadRating);
    a.seventhRating = static_cast<unsigned short>(data.seventhRating);
    a.gagStationRating = static_cast<unsigned short>(data.gagStationRating);
    a.value = data.value;
}

void c_PLAYER::c_PERSONALITY::ResetCurrentAttributes()
{
    std::vector<unsigned short> list;
    // The base list holds four ratings; a shorter one is copied as it is.
    for (std::size_t i = 0; i < 4 && i < m_BaseAttributes.ratingList.size(); ++i)
        list.push_back(m_BaseAttributes.ratingList[i]);
    m_CurrentAttributes = m_BaseAttributes;
    m_CurrentAttributes.ratingList = list;
}

// Doors and the drop box have fields of their own beside the nine levels. A player count of zero
// or less gives an empty list.
void c_PLAYER::c_PERSONALITY::ResetDesires(int players)
{
    m_WholeListKnown = false;
    m_Desires.doorLevel = 0;
    m_Desires.dropBoxLevel = 0;
    m_Desires.levels.assign(9, 0);
    m_Desires.playerLevels.assign(players > 0 ? static_cast<std::size_t>(players) : 0u, 0);
}
