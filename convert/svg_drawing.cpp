#include "convert/svg_drawing.h"
