-- The first trade and delivery days of the demo index and bond futures.
UPDATE tfuturesinfo SET l_begin_date = 20260522, l_deliver_date = 20270115 WHERE vc_inter_code = 'IF2701ZJ';
UPDATE tfuturesinfo SET l_begin_date = 20260724, l_deliver_date = 20270319 WHERE vc_inter_code = 'IF2703ZJ';
UPDATE tfuturesinfo SET l_begin_date = 20260522, l_deliver_date = 20270115 WHERE vc_inter_code = 'IC2701ZJ';
UPDATE tfuturesinfo SET l_begin_date = 20260615, l_deliver_date = 20270317 WHERE vc_inter_code = 'T2703ZJ';
