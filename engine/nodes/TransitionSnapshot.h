#pragma once
// The render texture the snapshot transitions draw a scene into: the size of
// the window in points, centred in it, its sprite anchored at its centre.

class CCRenderTexture;
class CCScene;

// Null, with the render texture's log line, when it cannot be made.
CCRenderTexture* windowRenderTexture();
// Draws the scene into the render texture.
void snapshotScene(CCRenderTexture* texture, CCScene* scene);
