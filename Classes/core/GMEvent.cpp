/*
 * Creates autoreleased handler holders; whoever keeps one must retain it.
 */
#include "Classes/core/GMEvent.h"

GMEvent* GMEvent::create() { return eng::autoreleaseIfInitialized(new GMEvent(), true); }
