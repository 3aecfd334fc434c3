#pragma once
// The ground line of the title screen's show road, in metres around the
// window's centre: 23 points on a tablet, 19 on a phone.

class b2Body;
struct b2Vec2;

// Adds one edge fixture (density 0) for each pair of consecutive points,
// moved by the centre (metres).
void addTitleGround(b2Body* ground, const b2Vec2& centre, bool tablet);
