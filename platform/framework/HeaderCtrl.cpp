#include "HeaderCtrl.h"

CHeaderCtrl::~CHeaderCtrl() = default;
