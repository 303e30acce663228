// Everything of the Palm database container library in one include.
#pragma once
#include "formats/big_endian.h"
#include "formats/container.h"
#include "formats/doc_decoder.h"
#include "formats/lock_hash.h"
