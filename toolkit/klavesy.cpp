#include "klavesy.h"
