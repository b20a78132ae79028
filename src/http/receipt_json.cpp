#include "http/receipt_json.h"
