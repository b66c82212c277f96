-- The listed-fund desk's holdings: the positions of the caller's units with their security's
-- prices; the desk's condition names the security type.
select * from (
  select p.c_market_no, p.vc_report_code, s.vc_stock_name, p.l_current_amount, p.l_fund_id, p.l_asset_id,
         p.vc_inter_code, coalesce(s.en_last_price, 0) en_last_price,
         coalesce(s.en_downlimited_price, 0) en_downlimited_price, coalesce(s.en_uplimited_price, 0) en_uplimited_price,
         coalesce(s.en_yesterday_close_price, 0) en_yesterday_close_price, coalesce(s.en_last_price, 0) en_open_price,
         coalesce(s.en_last_price, 0) en_max_price, coalesce(s.en_last_price, 0) en_min_price,
         coalesce(s.c_stop_flag, '0') c_stop_flag, s.c_stock_type
    from tunitstock p
    join tstockinfo s on s.vc_inter_code = p.vc_inter_code
   where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
     and exists (select 1 from topfundright r where r.l_operator_no = :l_operator_no and r.c_layer = '2'
                 and r.l_asset_id = p.l_asset_id)
     and p.l_date = (select max(l_date) from tunitstock) and p.c_position_direction = '1' and p.l_current_amount > 0
) where 1 = 1 {conditions}
 order by l_fund_id, l_asset_id, vc_inter_code
