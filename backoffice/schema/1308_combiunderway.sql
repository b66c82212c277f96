-- What a combination and security has under way in open instructions: the combination
-- window's positions and the instruction side of the availability call read it per position,
-- so a day's instructions are looked up, not scanned, once per row.
CREATE INDEX IF NOT EXISTS IDX_TINSTRUCTIONSTOCK_COMBI ON tinstructionstock (l_basecombi_id, vc_inter_code);
