#pragma once

namespace host {

// The main thread is the one that first asked (in practice the one that built the engine).
// MarkMainThread makes the calling thread the main thread, for a test that builds its engine
// on a thread of its own.
bool IsMainThread();
void MarkMainThread();

}  // namespace host
