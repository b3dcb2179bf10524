#include "ads/AdEvents.h"
