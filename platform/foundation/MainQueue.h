#pragma once
// The main thread's queue: other threads hand blocks to the main thread, and
// the frame loop runs them once per turn with drainMainQueue().

#include <cstddef>
#include <functional>

// Makes the calling thread the main thread (the app shell calls this at start).
void markCurrentThreadAsMainThread();
bool isMainThread();

// Queues a block for the main thread; callable from any thread.
void enqueueOnMainThread(std::function<void()> block);

// Runs, in order, the blocks queued before the drain began; blocks they queue
// wait for the next drain. Answers how many ran.
std::size_t drainMainQueue();

// With waitUntilDone, runs the block inline on the main thread, or queues it
// and waits until a drain has run it; without, queues it.
void performOnMainThread(std::function<void()> block, bool waitUntilDone);
