-- The desk's pending settlements in every cash-linkage state (shown when parameter 60301 is
-- "1"; the demo keeps it "0"): the DVP buy needs none, the repo's first leg waits for its
-- trade linkage, its buy-back leg is trade linked, the settled bond sell linked both ways, the
-- offline IPO has only its settlement to link, the buy under review has it linked.
UPDATE tpendsettle SET c_gx_cash_linked_status = CASE l_serial_no
    WHEN 192401 THEN '0' WHEN 192402 THEN '1' WHEN 192403 THEN '2' WHEN 192412 THEN '3'
    WHEN 192411 THEN '4' WHEN 192414 THEN '5' END
  WHERE l_serial_no IN (192401, 192402, 192403, 192411, 192412, 192414);
