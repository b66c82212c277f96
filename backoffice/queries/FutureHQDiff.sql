-- The last price of a futures contract's underlying, for the basis: the quote feed's while it
-- runs, else the security's last price of the day. The board sends
-- "vc_inter_code='<underlying>'".
select s.vc_inter_code,
       coalesce(sf_hq_price(s.c_market_no, s.vc_report_code, 'last'), s.en_last_price, 0) en_target_last_price
  from tstockinfo s
 where s.vc_inter_code = :vc_inter_code
