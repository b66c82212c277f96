-- The pledge ratio a reverse repo proposes for a bond: its yield is raised by the increase
-- configured for the dimensions the bond falls in (l_serial_no -9999: every bond), by the
-- repo's days and the years the bond has left, and the ratio is its price at that yield.
CREATE TABLE IF NOT EXISTS tbondincreaserate (
  l_rate_id               INTEGER PRIMARY KEY,
  l_serial_no             INTEGER NOT NULL,        -- the dimension (TBONDTYPEDIMENSION), -9999 all
  l_hg_begin_days         INTEGER NOT NULL,        -- repo days from (inclusive)
  l_hg_end_days           INTEGER NOT NULL,        -- to (exclusive)
  l_bond_begin_remaining  NUMBER(10,4) NOT NULL,   -- years left from (inclusive)
  l_bond_end_remaining    NUMBER(10,4) NOT NULL,   -- to (exclusive)
  l_increase_rate         INTEGER DEFAULT 0        -- in ten-thousandths of the yield
);

-- The bond dimensions: each names a dynamic dimension node (ttradetypes of type '0') whose
-- statement lists its bonds.
CREATE TABLE IF NOT EXISTS TBONDTYPEDIMENSION (
  l_serial_no        INTEGER PRIMARY KEY,
  l_trade_serial_no  INTEGER NOT NULL,
  vc_remarks         VARCHAR2(64) DEFAULT ''
);
