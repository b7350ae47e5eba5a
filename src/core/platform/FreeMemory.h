#pragma once

// Hands the memory the allocator holds free back to the system, so that what a closed page or
// start-up used and let go stops counting against the client's resident size. Costs a few
// milliseconds: call it when the window is at rest, not per frame.
void returnFreeMemoryToSystem();
