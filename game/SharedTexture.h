// The markers of one kind (floor spots, station arrows, gag pictures) share
// one renderer texture, held in a static id that the first object loads. At
// clean-up the game gives each back once, with the picture it was made from.
#pragma once

namespace markers
{

// Unloads the texture `id` names, deletes its picture and sets `id` to
// Render::Graphics::NullResourceID. An id that is already NullResourceID is
// left alone; without a renderer nothing is left to give back, and `id` is
// reset all the same.
void ReleaseSharedTexture(int& id);

} // namespace markers
