-- Futures orders of lina's desk: the contracts trade in single lots; a failed closable or
-- margin check on the tickets refuses the order (70008 "0"). 20211 stays unset: the futures
-- tickets read it as "2" (a limit outside the day's limits is refused) and the equity tickets
-- as "1" (they ask). Unit 31's cash (0600_orders.sql) is her margin.
UPDATE tstockinfo SET l_buy_unit = 1, l_sale_unit = 1
 WHERE vc_inter_code IN (SELECT vc_inter_code FROM tfuturesinfo);

INSERT OR IGNORE INTO tsysparameter (l_serial_no, vc_value, vc_describe) VALUES
  (70008, '0', '期货可平数量与保证金检查(1提示,0和2禁止,其他不检查)');
