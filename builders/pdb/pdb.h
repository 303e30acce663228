// Everything of the Palm database container library in one include.
#pragma once
#include "builders/pdb/big_endian.h"
#include "builders/pdb/container.h"
#include "builders/pdb/doc_decoder.h"
#include "builders/pdb/lock_hash.h"
