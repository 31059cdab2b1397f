#pragma once

// The component base lives with the crypto classes built on it; tools include it by this path.
#include "crypto/Component.h"
