-- The futures quote list's positions: one row per contract and side over the units the caller
-- may query, with today's and yesterday's parts, the undealt lots of the open opening and closing entrusts of
-- the side, the cost, and today's opening deals (lots, lots times price). The marks are the
-- highest futures entrust and deal serial numbers of those units. The request names its
-- operator, and only the connection's own may be named. Sides with neither lots nor open
-- entrusts are left out, so a closed position leaves the list.
select * from (
select s.vc_inter_code, s.c_position_flag, sum(s.l_current_amount) l_current_amount,
       sum(max(s.l_current_amount - s.l_begin_amount, 0)) l_today_amount,
       sum(s.l_current_amount - max(s.l_current_amount - s.l_begin_amount, 0)) l_lastday_left_amount,
       coalesce((select sum(e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount) from tentrusts e
                  where e.vc_inter_code = s.vc_inter_code
                    and e.c_entrust_direction = case s.c_position_flag when '2' then 'X' else 'V' end
                    and e.c_entrust_status in ('1', '2', '3', '4', '6', 'a')
                    and e.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)), 0) l_prebuy_amount,
       coalesce((select sum(e.l_entrust_amount - e.l_deal_amount - e.l_cancel_amount) from tentrusts e
                  where e.vc_inter_code = s.vc_inter_code
                    and e.c_entrust_direction = case s.c_position_flag when '2' then 'Y' else 'W' end
                    and e.c_entrust_status in ('1', '2', '3', '4', '6', 'a')
                    and e.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)), 0) l_presale_amount,
       sum(s.en_current_cost) en_current_cost,
       coalesce((select sum(d.en_deal_amount) from trealdeal d
                  where d.vc_inter_code = s.vc_inter_code
                    and d.c_entrust_direction = case s.c_position_flag when '2' then 'X' else 'V' end
                    and d.l_deal_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)
                    and d.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)), 0) l_today_open_amount,
       coalesce((select sum(d.en_deal_amount * d.en_deal_price) from trealdeal d
                  where d.vc_inter_code = s.vc_inter_code
                    and d.c_entrust_direction = case s.c_position_flag when '2' then 'X' else 'V' end
                    and d.l_deal_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer)
                    and d.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)), 0.0) en_today_open_value,
       coalesce((select max(e.l_entrust_serial_no) from tentrusts e
                  where e.c_market_no in ('3', '4', '7', '9')
                    and e.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)), 0) l_max_entrust_serial_no,
       coalesce((select max(d.l_deal_no) from trealdeal d join tstockinfo ds on ds.vc_inter_code = d.vc_inter_code
                  where ds.c_market_no in ('3', '4', '7', '9')
                    and d.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)), 0) l_max_realdeal_serial_no
  from tunitstock s
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1
   and s.c_market_no in ('3', '4', '7', '9')
   and s.l_asset_id in (select r.l_asset_id from ({@_LiteFutureUnits}) r)
 group by s.vc_inter_code, s.c_position_flag
) h
 where (l_current_amount <> 0 or l_prebuy_amount <> 0 or l_presale_amount <> 0) {conditions}
 order by vc_inter_code, c_position_flag
